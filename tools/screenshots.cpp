// Pictures of the windows as a clerk sees them: each window is opened with
// sample content on the (virtual) screen and photographed together with
// any message over it. scripts/screenshots.sh runs this under Xvfb.
#include "component/rdn_zelsap.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/database.h"
#include "export/frm_zelsap.h"
#include "qt/client_file_dialog.h"
#include "qt/qt_help_viewer.h"
#include "client_choice.h"
#include "qt/forms/qt_form_port.h"
#include "dialogs/period_dialog.h"
#include "qt/forms/selection_window.h"
#include "qt/forms/frm_kill.h"
#include "qt/forms/frm_periode_auswahl.h"
#include "qt/forms/frm_von_bis_mmjj_auswahl.h"
#include "qt/forms/frm_zelsap_optionen.h"
#include "qt/forms/run_difference_window.h"
#include "qt/german_translations.h"
#include "qt/qt_error_message_program.h"
#include "qt/qt_message_box.h"
#include "qt/widgets/input_feld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

namespace zelsap {
namespace {

// Photographs every visible window, each under a title bar with its caption
// (the virtual screen has no window manager to draw one), one below the
// other: the window first, a message over it after it.
bool aufnehmen(const QString& path)
{
    QTest::qWait(300);
    std::vector<QWidget*> window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            window.push_back(w);
    std::stable_sort(window.begin(), window.end(), [](const QWidget* a, const QWidget* b) {
        return a != QApplication::activeModalWidget() && b == QApplication::activeModalWidget();
    });
    constexpr int Title = 26;
    constexpr int Abstand = 12;
    int width = 0;
    int height = 0;
    for (const QWidget* w : window) {
        width = std::max(width, w->width() + 2);
        height += w->height() + Title + 2 + Abstand;
    }
    QImage bild(width, std::max(height - Abstand, 1), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    int y = 0;
    for (const QWidget* w : window) {
        const QPixmap content = QGuiApplication::primaryScreen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
        painter.fillRect(0, y, w->width() + 2, Title + w->height() + 2, QColor(0x1f, 0x3f, 0x7f));
        painter.setPen(Qt::white);
        QFont title("Arial", 9);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QRect(8, y, w->width() - 8, Title), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
        painter.drawPixmap(1, y + Title + 1, content);
        y += w->height() + Title + 2 + Abstand;
    }
    painter.end();
    const bool ok = !window.empty() && bild.save(path);
    std::cout << (ok ? "geschrieben: " : "FEHLER: ") << path.toStdString() << '\n';
    return ok;
}

// Presses OK and photographs the message that the dialog answers with.
void mitMeldung(QDialog& window, const QString& path)
{
    window.show();
    QTimer::singleShot(500, [&window, path] {
        QWidget* message = QApplication::activeModalWidget();
        // Beside the dialog, so that the photograph of each shows it whole.
        if (message && message != &window)
            message->move(window.x(), window.y() + window.height() + 60);
        aufnehmen(path);
        if (message && message != &window)
            message->close();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

void type(QWidget& window, const char* field, const char* text)
{
    QTest::keyClicks(window.findChild<InputFeld*>(field), text);
}

void periodeAuswahl(const QString& path)
{
    SharedState state;
    state.gStatusMonat = Date::serial(2024, 12, 31);
    state.AufrufProgramm = "rdnZELSAP";
    QtMessageBox messages;
    PeriodeAuswahl dialog(state, messages);
    dialog.Form_Load();
    FrmPeriodeAuswahl window(dialog);
    type(window, "inpAuswPeriode", "13.24");
    mitMeldung(window, path);
}

void vonBisAuswahl(const QString& path)
{
    SharedState state;
    state.AufrufProgramm = "rdnZELSAP";
    QtMessageBox messages;
    VonBisMMJJAuswahl dialog(state, messages);
    dialog.Form_Load();
    FrmVonBisMMJJAuswahl window(dialog);
    type(window, "inpAuswPeriode", "03.24");
    type(window, "inpAuswPeriodeBis", "01.24");
    mitMeldung(window, path);
}

void cancel(const QString& path)
{
    SharedState state;
    CancelDialog dialog(state);
    dialog.Form_Load();
    FrmKill window(dialog);
    window.show();
    aufnehmen(path);
}

void options(const QString& path)
{
    SharedState state;
    Engine engine;
    DataSource ae(engine, "AeData");
    RecordingErrorReporter error;
    OptionsDialog dialog(state, ae, error);
    dialog.chkPoNrDrucken = true;
    FrmZelsapOptionen window(dialog, nullptr);
    window.show();
    aufnehmen(path);
}

void fehlermeldung(const QString& path)
{
    QtErrorMessageProgram program;
    program.setErrorNo(3078);
    program.setErrorText("Das Microsoft Jet-Datenbankmodul findet die Eingabetabelle oder Abfrage "
                           "'ZliVorschreibungen' nicht.");
    program.setProgramName("rdnZELSAP");
    program.setErrorLocation("rdnZELSAP, in PeriodeVoSelect\nObjekt 00105, Bestandseinheit 0012");
    const auto window = program.window();
    window->show();
    aufnehmen(path);
}

// The report a button into a host program gives where the program is missing.
void stammFehlt(const QString& path)
{
    QtErrorMessageProgram program;
    program.setErrorNo(429);
    program.setErrorText("Das Programm BE-Stamm ist auf diesem Arbeitsplatz nicht eingerichtet.\n\nEs gehört zur "
                           "Hausverwaltung, aus der der Export aufgerufen wird: sie meldet es beim Aufruf unter dem "
                           "Namen \"rdnBeStamm\" an. Ohne sie (etwa mit \"zelsap gui\") fehlt es; der Export selbst "
                           "ist davon nicht betroffen.");
    program.setProgramName("rdnZELSAP");
    program.setErrorLocation("rdnZELSAP, in cmdBeStamm_Click");
    const auto window = program.window();
    window->show();
    aufnehmen(path);
}

// A message with a short text under the standard title.
void kurzeMeldung(const QString& path)
{
    QTimer::singleShot(300, [path] {
        aufnehmen(path);
        if (QWidget* message = QApplication::activeModalWidget())
            message->close();
    });
    QtMessageBox().show("Pfad nicht gefunden", MsgButtons::OK, MsgIcon::None, {});
}

// The file dialog of "zelsap gui --ask-db", in Qt's German.
void dateiDialog(const QString& path)
{
    ClientFileDialog dialog(QDir::tempPath());
    dialog.show();
    aufnehmen(path);
}

void kontenAuswahl(const QString& path)
{
    const std::vector<SelectionRow> lines = {
        {{105, 1, 1000}, {"1000", "00105", "0001", "Personalwohnungen"}},
        {{105, 2, 1000}, {"1000", "00105", "0002", "Personalwohnungen"}},
        {{210, 0, 1000}, {"1000", "00210", "alle", "Personalwohnungen"}},
        {{318, 0, 2000}, {"2000", "00318", "alle", "Hausbesorger Favoriten"}},
    };
    SelectionWindow window(SelectionKind::Account, lines);
    window.show();
    aufnehmen(path);
}

void selection(const QString& path)
{
    const std::vector<SelectionRow> lines = {
        {{105, 12}, {"00105", "0012", "Gruber Anna"}},    {{105, 13}, {"00105", "0013", "Müller-Lüdenscheidt Jörg"}},
        {{2000, 3}, {"02000", "0003", "Öller Franz"}},    {{2000, 4}, {"02000", "0004", "Huber Karl"}},
        {{2000, 5}, {"02000", "0005", "Weiß Bärbel"}},    {{2001, 1}, {"02001", "0001", "Straßer Ägidius"}},
    };
    SelectionWindow window(SelectionKind::Unit, lines);
    window.show();
    QTest::keyClicks(window.findChild<QLineEdit*>("txtFilter"), "0200");
    aufnehmen(path);
}

// The difference to the last run, as the closing message's button opens it.
void laufDifferenz(const QString& path)
{
    LastRunComparison comparison;
    comparison.time = "2024-02-03T09:15:02+0100";
    auto& d = comparison.difference;
    const auto line = [&d](DifferenceRow::Art art, const char* persnr, const char* code, const char* alt, const char* fresh) {
        d.lines.push_back({art, persnr, code, Currency::parse(alt), Currency::parse(fresh)});
        d.altSum += Currency::parse(alt);
        d.freshSum += Currency::parse(fresh);
    };
    line(DifferenceRow::Art::Fresh, "003980", "7010", "0", "412.50");
    line(DifferenceRow::Art::Changed, "004711", "7020", "1234.56", "1244.56");
    line(DifferenceRow::Art::Changed, "004712", "7040", "61.15", "58.15");
    line(DifferenceRow::Art::Away, "005120", "7080", "8", "0");
    RunDifferenceWindow window(comparison, "HP_LaserJet", "/tmp/wsasap-unterschiede.pdf");
    window.show();
    aufnehmen(path);
}

// The help page in the program's own help window, a word searched for.
void help(const QString& path)
{
    QtHelpViewer viewer;
    viewer.open(ZELSAP_HILFE_SEITE, 30);
    HelpWindow* window = viewer.window();
    window->move(0, 0);
    QTest::keyClicks(window->findChild<QLineEdit*>("txtSuchen"), "abbrechen");
    aufnehmen(path);
}

// The save dialog of the difference window, on a folder with a file in it:
// its columns whole, sizes and dates written the Austrian way.
void speichernDialog(const QString& path)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("zelsap-bilder-speichern"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile file(folder + "/wsasap-unterschiede.pdf");
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(43008, 'x'));
    file.close();
    QFileDialog dialog(nullptr, QStringLiteral("Unterschiede als PDF speichern"), folder,
                       QStringLiteral("PDF-Dateien (*.pdf)"));
    fitFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    aufnehmen(path);
}

// "Drucken …" of the difference window: the printers to choose from.
void druckerWahl(const QString& path)
{
    LastRunComparison comparison;
    comparison.time = "2024-02-03T09:15:02+0100";
    comparison.difference.lines.push_back(
        {DifferenceRow::Art::Fresh, "003980", "7010", Currency(), Currency::parse("412.50")});
    RunDifferenceWindow window(comparison, "PDF", "/tmp/wsasap-unterschiede.pdf");
    window.show();
    QTimer::singleShot(300, [path] {
        QWidget* choice = QApplication::activeModalWidget();
        aufnehmen(path);
        if (choice)
            choice->close();
    });
    window.choosePrinter();
}

// "zelsap gui --db" with a file that is no client database.
void keinMandant(const QString& path)
{
    const QString file = QDir::temp().filePath(QStringLiteral("notizen.db"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("keine Datenbank\n");
    f.close();
    QTimer::singleShot(300, [path] {
        aufnehmen(path);
        if (QWidget* message = QApplication::activeModalWidget())
            message->close();
    });
    QtMessageBox messages;
    app::openClient(file.toStdString(), messages, "", 1);
}

// Photographs the message box the form shows next, moved below the form,
// and closes it.
void meldungAufnehmen(QWidget& form, const QString& path)
{
    auto* tick = new QTimer(&form);
    QObject::connect(tick, &QTimer::timeout, tick, [&form, tick, path] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!message)
            return;
        tick->stop();
        tick->deleteLater();
        message->move(form.x(), form.y() + form.height() + 60);
        aufnehmen(path);
        message->close();
    });
    tick->start(50);
}

// The demo client, made anew in a scratch folder, and the call parameters
// for it.
std::vector<Variant> demoClient()
{
    // A client in a deep folder, as on a file server: "Ausgabedatei" gives way in its middle.
    QDir(QDir::temp().filePath(QStringLiteral("zelsap-bilder"))).removeRecursively();
    const QString folder = QDir::temp().filePath(
        QStringLiteral("zelsap-bilder/hausverwaltung/mandanten/2024/wien-favoriten/genossenschaft-sonnenhof"));
    QDir().mkpath(folder + "/transfer");
    const std::string db = (folder + "/mandant.db").toStdString();
    {
        Engine engine;
        Database d = createClientDatabase(engine, db, databasePassword());
        fillDemoData(d);
    }
    std::vector<Variant> parameter(CallParameterCount);
    parameter[0] = db;
    parameter[2] = std::uint8_t{0};
    parameter[5] = Date::serial(2024, 12, 31);
    parameter[53] = std::int32_t{1};
    return parameter;
}

// The export form on the demo client: idle, once more while its run goes on
// (photographed at the first yield of the running run), with the message
// that ends the run, and idle again after it.
void exportFormular(const QString& leer, const QString& run, const QString& end, const QString& after)
{
    const std::vector<Variant> parameter = demoClient();
    QtFormPort forms;
    forms.setOnOpen([&](ExportFormAssembly& f) {
        QTimer::singleShot(0, &f.window(), [&f, leer, run, end, after] {
            aufnehmen(leer);
            auto* tick = new QTimer(&f.window());
            bool fertig = false;
            QObject::connect(tick, &QTimer::timeout, tick, [&f, tick, run, fertig]() mutable {
                if (fertig || !f.logic().running())
                    return;
                fertig = true;
                tick->stop();
                aufnehmen(run);
            });
            tick->start(0);
            meldungAufnehmen(f.window(), end);
            QTest::keyClicks(f.window().findChild<QWidget*>("inpVonObnr"), "1");
            QTest::keyClicks(f.window().findChild<QWidget*>("inpBisObnr"), "99999");
            QTest::keyClick(f.window().findChild<QWidget*>("inpBisObnr"), Qt::Key_Return);
            aufnehmen(after);
            f.window().close();
        });
    });
    rdnZELSAP component(forms);
    component.ZELSAP_Aufruf(parameter);
}

// The export form with a month chosen through "Monats- Auswahl": the option
// and field it set, the pressed button and the caption.
void periodeGewaehlt(const QString& path)
{
    const std::vector<Variant> parameter = demoClient();
    QtFormPort forms;
    forms.setOnOpen([&](ExportFormAssembly& f) {
        QTimer::singleShot(0, &f.window(), [&f, path] {
            QTimer::singleShot(300, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                QTest::keyClicks(dialog->findChild<InputFeld*>("inpAuswPeriode"), "11.24");
                QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            });
            QTest::mouseClick(f.window().findChild<QPushButton*>("cmdMonatAuswahl"), Qt::LeftButton);
            aufnehmen(path);
            f.window().close();
        });
    });
    rdnZELSAP component(forms);
    component.ZELSAP_Aufruf(parameter);
}

// The account-number form on the demo client, as BeSAP_Aufruf opens it.
void kontenFormular(const QString& path)
{
    const std::vector<Variant> parameter = demoClient();
    QtFormPort forms;
    forms.setOnOpen([&](ExportFormAssembly& f) {
        QTimer::singleShot(0, &f.window(), [&f, path] {
            aufnehmen(path);
            f.window().close();
        });
    });
    rdnZELSAP component(forms);
    component.BeSAP_Aufruf(parameter);
}

} // namespace
} // namespace zelsap

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zelsap::loadGermanQtTranslations(app);
    if (argc != 2) {
        std::cerr << "Aufruf: zelsap_screenshots ORDNER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> images = {
        {"periode_auswahl", zelsap::periodeAuswahl}, {"von_bis_auswahl", zelsap::vonBisAuswahl},
        {"abbrechen", zelsap::cancel},            {"optionen", zelsap::options},
        {"fehlermeldung", zelsap::fehlermeldung},    {"auswahlhilfe", zelsap::selection},
        {"konten_formular", zelsap::kontenFormular}, {"konten_auswahl", zelsap::kontenAuswahl},
        {"stamm_fehlt", zelsap::stammFehlt},         {"pfad_nicht_gefunden", zelsap::kurzeMeldung},
        {"datei_dialog", zelsap::dateiDialog},       {"periode_gewaehlt", zelsap::periodeGewaehlt},
        {"lauf_differenz", zelsap::laufDifferenz},   {"hilfe", zelsap::help},
        {"speichern_dialog", zelsap::speichernDialog}, {"drucker_wahl", zelsap::druckerWahl},
        {"kein_mandant", zelsap::keinMandant},
    };
    int error = 0;
    zelsap::exportFormular(folder.filePath("export_formular.png"), folder.filePath("export_lauf.png"),
                           folder.filePath("export_ende.png"), folder.filePath("export_danach.png"));
    for (const char* name : {"export_formular", "export_lauf", "export_ende", "export_danach"})
        if (!QFileInfo::exists(folder.filePath(QString(name) + ".png")))
            ++error;
    for (const auto& [name, bild] : images) {
        bild(folder.filePath(QString(name) + ".png"));
        if (!QFileInfo::exists(folder.filePath(QString(name) + ".png")))
            ++error;
    }
    return error == 0 ? 0 : 1;
}
