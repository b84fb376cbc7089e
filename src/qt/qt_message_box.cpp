/*
 * Message and input boxes on Qt with German button texts. Each box is parented to dialogOwner()
 * and run modally with exec. A button set becomes a list of text, role and result, and the clicked
 * button is mapped back to its MsgResult.
 */
#include "qt/qt_message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace zelsap {
namespace {

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    // Reached only for a value outside the enum's listed cases.
    return QMessageBox::NoIcon;
}

struct Button {
    const char* text;
    QMessageBox::ButtonRole role;
    MsgResult result;
};

std::vector<Button> buttonsOf(MsgButtons buttons)
{
    const Button ok{"OK", QMessageBox::AcceptRole, MsgResult::OK};
    const Button cancel{"Abbrechen", QMessageBox::RejectRole, MsgResult::Cancel};
    const Button ja{"Ja", QMessageBox::YesRole, MsgResult::Yes};
    const Button no{"Nein", QMessageBox::NoRole, MsgResult::No};
    switch (buttons) {
    case MsgButtons::OK: return {ok};
    case MsgButtons::OKCancel: return {ok, cancel};
    case MsgButtons::YesNo: return {ja, no};
    case MsgButtons::YesNoCancel: return {ja, no, cancel};
    }
    // Falls back to a single OK button for a value outside the listed cases.
    return {ok};
}

QString titleText(const std::string& title)
{
    // An empty title is replaced by StandardMessageTitle.
    return QString::fromStdString(title.empty() ? std::string(StandardMessageTitle) : title);
}

// Room the window manager's title bar takes beside the title: its icon and
// its buttons.
constexpr int TitleBarsButtons = 150;

// The window manager draws the title in a bar as wide as the box; a box
// only as wide as a short text ("Pfad nicht gefunden") cuts it off.
void leaveTitleRoom(QMessageBox& box)
{
    // Without a grid layout the box is left as it is.
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!raster)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    // For example, a title 200 pixels wide in bold gives a 350-pixel spacer on a new last row
    // across all columns, so the box is at least that wide.
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + TitleBarsButtons;
    raster->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), raster->rowCount(), 0, 1,
                    raster->columnCount());
}

// The box of a message, not yet shown.
void setUp(QMessageBox& box, const std::string& text, MsgIcon icon, const std::string& title)
{
    box.setIcon(qtIcon(icon));
    box.setWindowTitle(titleText(title));
    box.setText(QString::fromStdString(text));
    box.setObjectName("MsgBox");
    leaveTitleRoom(box);
}

} // namespace

QWidget* dialogOwner()
{
    // The modal widget comes first, so a box opened from a modal dialog stacks above it. With no
    // active window the result is null and the box has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

bool QtMessageBox::showWithButton(const std::string& text, MsgIcon icon, const std::string& title,
                                  const std::string& button)
{
    QMessageBox box(dialogOwner());
    setUp(box, text, icon, title);
    // OK is both the default and the escape button, so Enter and Esc both count as OK; only a
    // click on the extra button returns true.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    QPushButton* extra = box.addButton(QString::fromStdString(button), QMessageBox::ActionRole);
    extra->setObjectName("cmdZusatz");
    box.exec();
    return box.clickedButton() == extra;
}

MsgResult QtMessageBox::show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title)
{
    QMessageBox box(dialogOwner());
    setUp(box, text, icon, title);
    std::vector<std::pair<QAbstractButton*, MsgResult>> results;
    for (const Button& k : buttonsOf(buttons)) {
        QPushButton* button = box.addButton(QString::fromUtf8(k.text), k.role);
        // The first button of the set becomes the default: OK, or Ja.
        if (results.empty())
            box.setDefaultButton(button);
        results.emplace_back(button, k.result);
    }
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    // Closed without a button (Esc where the box allows it).
    return buttons == MsgButtons::YesNo ? MsgResult::No : buttons == MsgButtons::OK ? MsgResult::OK : MsgResult::Cancel;
}

std::string QtInputBox::ask(const std::string& prompt, const std::string& title, const std::string& defaultAnswer)
{
    QInputDialog dialog(dialogOwner());
    dialog.setObjectName("InputBox");
    dialog.setWindowTitle(titleText(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultAnswer));
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("Abbrechen");
    // Cancelling returns an empty string, the same result as accepting an empty answer.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

} // namespace zelsap
