/*
 * Builds the error report as a modal message box with a details section. It also registers a
 * factory that chooses between this window and a stream report each time the component is created.
 */
#include "qt/qt_error_message_program.h"

#include "qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace zelsap {
namespace {

bool windowOpen()
{
    // Without a QApplication there are no widgets to show, so the report goes to the stream.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

std::unique_ptr<QMessageBox> QtErrorMessageProgram::window() const
{
    // For example, number 5 in program "X" gives the title "Fehler 5 in X"; without a program the
    // title is just "Fehler 5".
    const std::string title = "Fehler " + std::to_string(number_) + (program_.empty() ? "" : " in " + program_);
    std::string details = "Fehlernummer: " + std::to_string(number_);
    if (!location_.empty())
        details += "\nOrt: " + location_;
    if (!program_.empty())
        details += "\nProgramm: " + program_;
    if (!helpFile_.empty())
        details += "\nHilfe: " + helpFile_ + " (Kontext " + helpContext_ + ")";
    // Empty extra lines are skipped, so the details hold no blank lines.
    for (const std::string* extra : {&extra1_, &extra2_})
        if (!extra->empty())
            details += "\n" + *extra;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QString::fromStdString(title),
                                             QString::fromStdString(text_), QMessageBox::NoButton, dialogOwner());
    box->setObjectName("frmAllgError");
    box->setInformativeText(QString::fromStdString(details));
    box->setDefaultButton(box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    return box;
}

void QtErrorMessageProgram::show() { window()->exec(); }

void registerQtErrorMessageProgram(SiblingRegistry& registry, std::ostream& batchOut)
{
    registry.add(GeneralErrorName, [&batchOut]() -> std::unique_ptr<SiblingComponent> {
        // The check runs when the component is created, not at registration, so the choice follows
        // whether a window is visible when the error happens.
        if (windowOpen())
            return std::make_unique<QtErrorMessageProgram>();
        return std::make_unique<StreamErrorMessageProgram>(batchOut);
    });
}

} // namespace zelsap
