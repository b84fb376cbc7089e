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
    return QMessageBox::NoIcon;
}

struct Button {
    const char* text;
    QMessageBox::ButtonRole rolle;
    MsgResult ergebnis;
};

std::vector<Button> buttonsOf(MsgButtons buttons)
{
    const Button ok{"OK", QMessageBox::AcceptRole, MsgResult::OK};
    const Button abbrechen{"Abbrechen", QMessageBox::RejectRole, MsgResult::Cancel};
    const Button ja{"Ja", QMessageBox::YesRole, MsgResult::Yes};
    const Button nein{"Nein", QMessageBox::NoRole, MsgResult::No};
    switch (buttons) {
    case MsgButtons::OK: return {ok};
    case MsgButtons::OKCancel: return {ok, abbrechen};
    case MsgButtons::YesNo: return {ja, nein};
    case MsgButtons::YesNoCancel: return {ja, nein, abbrechen};
    }
    return {ok};
}

QString titel(const std::string& title)
{
    return QString::fromStdString(title.empty() ? std::string(StandardMessageTitle) : title);
}

// Room the window manager's title bar takes beside the title: its icon and
// its buttons.
constexpr int TitleBarsButtons = 150;

// The window manager draws the title in a bar as wide as the box; a box
// only as wide as a short text ("Pfad nicht gefunden") cuts it off.
void leaveTitleRoom(QMessageBox& box)
{
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!raster)
        return;
    QFont fett = box.font();
    fett.setBold(true);
    const int breite = QFontMetrics(fett).horizontalAdvance(box.windowTitle()) + TitleBarsButtons;
    raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), raster->rowCount(), 0, 1,
                    raster->columnCount());
}

// The box of a message, not yet shown.
void setUp(QMessageBox& box, const std::string& text, MsgIcon icon, const std::string& title)
{
    box.setIcon(qtIcon(icon));
    box.setWindowTitle(titel(title));
    box.setText(QString::fromStdString(text));
    box.setObjectName("MsgBox");
    leaveTitleRoom(box);
}

} // namespace

QWidget* dialogOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

bool QtMessageBox::showWithButton(const std::string& text, MsgIcon icon, const std::string& title,
                                  const std::string& button)
{
    QMessageBox box(dialogOwner());
    setUp(box, text, icon, title);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    QPushButton* zusatz = box.addButton(QString::fromStdString(button), QMessageBox::ActionRole);
    zusatz->setObjectName("cmdZusatz");
    box.exec();
    return box.clickedButton() == zusatz;
}

MsgResult QtMessageBox::show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title)
{
    QMessageBox box(dialogOwner());
    setUp(box, text, icon, title);
    std::vector<std::pair<QAbstractButton*, MsgResult>> ergebnisse;
    for (const Button& k : buttonsOf(buttons)) {
        QPushButton* knopf = box.addButton(QString::fromUtf8(k.text), k.rolle);
        if (ergebnisse.empty())
            box.setDefaultButton(knopf);
        ergebnisse.emplace_back(knopf, k.ergebnis);
    }
    box.exec();
    for (const auto& [knopf, ergebnis] : ergebnisse)
        if (box.clickedButton() == knopf)
            return ergebnis;
    // Closed without a button (Esc where the box allows it).
    return buttons == MsgButtons::YesNo ? MsgResult::No : buttons == MsgButtons::OK ? MsgResult::OK : MsgResult::Cancel;
}

std::string QtInputBox::ask(const std::string& prompt, const std::string& title, const std::string& defaultAnswer)
{
    QInputDialog dialog(dialogOwner());
    dialog.setObjectName("InputBox");
    dialog.setWindowTitle(titel(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultAnswer));
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("Abbrechen");
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

} // namespace zelsap
