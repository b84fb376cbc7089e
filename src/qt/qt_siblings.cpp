#include "qt/qt_siblings.h"

#include "data/client_connection.h"
#include "qt/forms/selection_window.h"
#include "qt/qt_error_message_program.h"
#include "qt/qt_message_box.h"

#include <QApplication>

namespace zelsap {

SelectionResult QtSelectionProgram::waehlen(Parameter& parameter, SelectionKind art)
{
    std::vector<SelectionRow> zeilen;
    {
        Engine engine;
        Database db = engine.openDatabase(parameter[0].asText(), false, true, connectWithKey(databasePassword()));
        zeilen = readSelectionList(db, art);
    }
    SelectionWindow fenster(art, zeilen, dialogBesitzer());
    // Reading the list took the hourglass; choosing takes the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    fenster.exec();
    QApplication::restoreOverrideCursor();
    return fenster.auswahl();
}

void registerQtSiblings(SiblingRegistry& registry, std::ostream& batchOut)
{
    registerQtErrorMessageProgram(registry, batchOut);
    registry.add(SelectionProgramName, [] { return std::make_unique<QtSelectionProgram>(); });
}

} // namespace zelsap
