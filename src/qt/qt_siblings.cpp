/*
 * Implements the Qt selection program and registers it together with the Qt error-message program.
 * A selection first reads its list from the client database and closes the database. It then shows
 * the list modally and returns the user's choice.
 */
#include "qt/qt_siblings.h"

#include "data/client_connection.h"
#include "qt/forms/selection_window.h"
#include "qt/qt_error_message_program.h"
#include "qt/qt_message_box.h"

#include <QApplication>

namespace zelsap {

SelectionResult QtSelectionProgram::choose(Parameter& parameter, SelectionKind art)
{
    std::vector<SelectionRow> lines;
    {
        Engine engine;
        Database db = engine.openDatabase(parameter[0].asText(), false, true, connectWithKey(databasePassword()));
        lines = readSelectionList(db, art);
    }
    SelectionWindow window(art, lines, dialogOwner());
    // Reading the list took the hourglass; choosing takes the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    window.exec();
    // Each override pushed around exec is restored once, so the hourglass underneath is back when
    // the window closes.
    QApplication::restoreOverrideCursor();
    return window.selection();
}

void registerQtSiblings(SiblingRegistry& registry, std::ostream& batchOut)
{
    registerQtErrorMessageProgram(registry, batchOut);
    registry.add(SelectionProgramName, [] { return std::make_unique<QtSelectionProgram>(); });
}

} // namespace zelsap
