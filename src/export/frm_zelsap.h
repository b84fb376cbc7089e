#pragma once
// The logic of the export forms frmZELSAP and frmBeSAP (one class, told
// apart by its FormVariant): the values of its controls, its load and
// handlers, and the export run that "Exportieren" starts. What the
// window shows goes out through ExportFormView; messages through the
// message box; the run's yields through RunYieldPort. The protocol reads
// the form through RunContext, whose base ProtocolHeaderSource the page
// header reads.
#include "common/error_reporter.h"
#include "common/euro_ausweis.h"
#include "common/mwst_tabelle.h"
#include "common/online_help.h"
#include "component/shared_state.h"
#include "data/data_source.h"
#include "data/database.h"
#include "dialogs/cancel_dialog.h"
#include "dialogs/zelsap_optionen.h"
#include "data/einstellungen.h"
#include "dialogs/perioden_auswahl.h"
#include "export/background_check.h"
#include "export/export_form_view.h"
#include "files/output_lock.h"
#include "export/form_variant.h"
#include "export/run_outcome.h"
#include "export/run_progress.h"
#include "export/run_reporter.h"
#include "export/run_yield.h"
#include "export/sap_file.h"
#include "export/sap_export.h"
#include "export/charge_collection.h"
#include "payroll/run_comparison.h"
#include "protocol/header_source.h"
#include "protocol/page_frame.h"
#include "protocol/printer_selection.h"
#include "protocol/print_surface.h"
#include "protocol/protocol_content.h"
#include "protocol/run_context.h"
#include "protocol/run_state.h"
#include "ui/font_list.h"
#include "ui/input_box.h"
#include "ui/message_box.h"
#include "ui/sibling_components.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zelsap {

// What the form needs of its host. Hosts name every member they set (a
// designated initialiser): one object may serve as several ports, and in
// a list two of them could change places unnoticed.
struct FrmZelsapUmgebung {
    SharedState& state;
    Engine& engine;
    MwstTabelle& mwst;
    ErrorReporter& errors;
    MessageBoxPort& messages;
    ExportFormView& view;
    RunYieldPort& yield;
    CancelDialogPort& abbruchDialog;
    PrintSurface& drucker;
    const FontList& fonts;
    OptionenDialogPort* optionenDialog = nullptr;
    // The dialogs of the period buttons; none: the buttons do nothing.
    PeriodenDialogPort* periodenDialog = nullptr;
    OnlineHelp* hilfe = nullptr; // none: F1 and "?" do nothing
    // The printer list of the window; none in batch runs, which name their device.
    PrinterSelection* druckerAuswahl = nullptr;
    PrinterComboBox* cmbPrinter = nullptr;
    // Which of the two forms this is.
    ExportForm form = ExportForm::frmZELSAP;
    // The path button's question; none: the button keeps the path.
    InputBoxPort* eingabeBox = nullptr;
    // The host's programs behind the buttons; none: they cannot be created.
    const SiblingRegistry* siblings = nullptr;
    // Put in front of the SAP file's writes (a test seam); none in use.
    ByteSinkWrapper sapSchreiber = {};
    // A host whose run is the form's whole life (the batch run): the
    // settings chosen before the run, missing settings rows included, are
    // stored by the run when it starts for real, so that a refused run
    // stores nothing; and what was reported since the form loaded counts
    // as reported by the run.
    bool einLauf = false;
    // Where a protocol kept as a file waits for the SAP file, to go in
    // place with it; none: the form's own (nothing waits there).
    OutputPair* outputPair = nullptr;
};

// Key codes the form handles.
inline constexpr int KeyF1 = 112;
inline constexpr int KeyF2 = 113;
inline constexpr int KeyEscape = 27;

class FrmZelsap : public RunContext {
public:
    explicit FrmZelsap(FrmZelsapUmgebung umgebung);
    ~FrmZelsap() override;

    // --- values of the controls ---
    // The range: object numbers, or account numbers on frmBeSAP.
    std::string inpVonObnr;
    std::string inpBisObnr;
    std::string inpVonBenr = "0";
    std::string inpBisBenr = "9999";
    // The option buttons OptZliStandard, optZliMonAusw, optZliPeriodeAusw.
    PeriodenOption periodenAuswahl = PeriodenOption::Standard;
    std::string inpAuswPeriode;
    std::string inpAuswPeriodeBis;
    std::int16_t chkGesSummeDrucken = 0;
    std::int16_t chkEuroAusweisen = 0;
    std::int16_t chkVersandadrDrucken = 0;
    std::int16_t chkBSSTSeperat = 0;
    std::int16_t chkLeer = 0;
    std::int16_t chkZLalsRE = 0;
    // "Probelauf (nichts schreiben)": the run writes no SAP file, no
    // settings, no corrected charge row and no ledger entry.
    std::int16_t chkProbelauf = 0;
    std::string txt_dateiname;
    std::string AusgabePfad;

    // --- the form's procedures ---
    void Form_Initialize();
    void Form_Load();
    void AESelect();
    void Form_KeyDown(int keyCode, int shift = 0);
    void escape() { Form_KeyDown(KeyEscape); }
    // Returns true when the form may close.
    bool Form_QueryUnload();
    void cmdBeenden_Click();
    void OptZliStandard_Click();
    void optZliMonAusw_Click();
    void optZliPeriodeAusw_Click();
    void txt_dateiname_Change();
    void inpAuswPeriode_Change();
    void inpAuswPeriodeBis_Change();
    void cmdOptionen_Click();
    // The output-folder dialog of frmBeSAP; no action on frmZELSAP.
    void cmd_pfad_Click();
    // A setting the next run stores when it starts for real (see
    // FrmZelsapUmgebung::einLauf).
    void einstellungVormerken(std::int32_t nummer, std::string wert) { vorgemerkt_[nummer] = std::move(wert); }
    void cmdHilfe_Click();
    void HilfeKontextSetzen();
    std::int32_t hilfeKontext() const { return hilfeKontext_; }
    void cmdMonatAuswahl_Click();
    void cmdVonBisPeriodeAusw_Click();
    void cmdBeStamm_Click();
    void cmdBeAusw_Click();
    void cmdObjAusw_Click();
    void cmdMandStamm_Click();
    void cmdPoStamm_Click();

    void cmdOK_Click();
    // The host refused the click before the run (a printer that takes no
    // job): the run did not start, and the end of an earlier one is no news.
    void laufVerweigert();
    void ObjVerarbeitung();
    void BeVerarbeitung();
    void VerarbeitungStart();
    void VerarbeitungEnde();
    void cmdDruckenAbbrechen_Click();
    void MauszeigerNormal() override;

    const FormVariant& variante() const { return variante_; }
    // gProgrammName for the period dialogs and the object selection.
    std::string programmName() const { return variante_.programm(); }

    bool geschlossen() const { return geschlossen_; }
    bool laeuft() const { return u_.state.gLaeuft; }
    // The output path shown in lblEzPfadName.
    const std::string& ausgabePfadText() const { return ausgabePfadText_; }
    // Where the protocol is kept as a PDF file: beside the SAP file with its
    // name, a trial run's under a name of its own, so that it never takes
    // the place of a real run's protocol.
    std::string protokollPdfPfad() const;
    const RunState& lauf() const { return lauf_; }
    // Records and their sum written by the last run.
    const SapExport::Bilanz& sapBilanz() const { return sapExport_->bilanz(); }
    // True when the last click got as far as the object loop.
    bool laufGestartet() const { return laufGestartet_; }
    // Findings of the plausibility check the last run made of its selection.
    std::int64_t checkFindings() const { return checkFindings_; }
    // How the last run ended (for the closing message and the exit status).
    const RunOutcome& runOutcome() const { return outcome_; }
    // The last finished run (or trial run) against the last finished run of
    // its SAP file in the ledger: one line for the closing message and the
    // summary (empty when there is no earlier run), and the lines behind it.
    const std::string& laufVergleichZeile() const { return laufVergleichZeile_; }
    const std::optional<LastRunComparison>& laufVergleich() const { return laufVergleich_; }
    // How far the run has come (read at its yields).
    RunProgress progress();

    // --- RunContext ---
    std::string FormKuerzel() const override { return variante_.kuerzel; }
    ErrorReporter& errors() override { return reporter_; }
    MessageBoxPort& messageBox() override { return u_.messages; }
    std::string ObjNrText() const override { return lauf_.ObjNrText; }
    std::string BeNrText() const override { return lauf_.BeNrText; }
    std::string BnNrText() const override { return lauf_.BnNrText; }
    Currency BeMwst() const override { return lauf_.BeMwst; }
    Variant BeFeld(std::string_view name) const override;
    Variant ObjFeld(std::string_view name) const override;
    Variant MandFeld(std::string_view name) const override;
    Date AllgStatusDatum() const override { return lauf_.AllgStatusDatum; }
    Date ObjStatusDatum() const override { return lauf_.ObjStatusDatum; }
    bool LeerBefristet() const override { return leerModus_ == 1; }
    bool VersandadrDrucken() const override { return chkVersandadrDrucken == 1; }
    bool PoNrDrucken() const override { return u_.state.PoNrDrucken; }
    bool EuroAusweisen() const override { return u_.state.EuroAusweisen; }
    bool GesSummeDrucken() const override { return chkGesSummeDrucken == 1; }
    bool OhneBeAnzahl() const override { return u_.state.gOhneBeAnzahl; }
    std::string VonObjNrText() const override { return trimmedFromObjNr_; }
    std::string BisObjNrText() const override { return trimmedToObjNr_; }
    bool Abbruch() const override { return u_.state.gAbbruch; }
    void MwstKorrekturVormerken(std::int32_t objPoNr, Date voPoAbDatum, Currency mwstProzent) override
    {
        sammlung_->MwstKorrekturVormerken(objPoNr, voPoAbDatum, mwstProzent);
    }
    std::int32_t& BeZaehler() override { return lauf_.BeZaehler; }
    std::int32_t& ObjBeZaehler() override { return lauf_.ObjBeZaehler; }
    std::int32_t& GedruckteBeZaehler() override { return lauf_.GedruckteBeZaehler; }
    std::int32_t ObjZaehler() const override { return lauf_.ObjZaehler; }
    void AnzEinzelBeAnzeigen(std::int32_t anzahl) override;
    void DoEvents() override { u_.yield.DoEvents(); }
    ProtocolTotals& Summen() override { return lauf_.summen; }
    void setBeZeilenLaufen(bool laeuft) override { lauf_.beZeilenLaufen = laeuft; }
    void setObjSummenLaufen(bool laeuft) override { lauf_.objSummenLaufen = laeuft; }
    Database& clientDatabase() override;
    Recordset& ZliRecordset() override { return sammlung_->ZliRecordset(); }
    void PeriodeVoSelect() override;
    void ObjPeriodeVoSelect() override { sammlung_->ObjPeriodeVoSelect(); }
    Recordset ZliNachSchluessel() override { return sammlung_->ZliNachSchluessel(); }
    Variant AllgSchlDataSelect(std::int32_t schlNr) override { return sammlung_->AllgSchlDataSelect(schlNr); }
    ExportSpaltenWerte ExportSpalten(std::int32_t objPoNr, const Variant& voPoMwstProzent) override;
    MwstTabelle& mwstTabelle() override { return u_.mwst; }
    EuroAusw& euroAusw() override { return euro_; }

    // --- ProtocolHeaderSource, the base of RunContext ---
    PeriodenOption periodenOption() const override { return lauf_.modus; }
    Date periodeVon() const override { return lauf_.PeriodeVon; }
    Date periodeBis() const override { return lauf_.PeriodeBis; }
    bool rechnungsDuplikat() const override { return chkZLalsRE == 1; }
    int bsstModus() const override { return bsstModus_; }
    ObjektKopfDaten objekt() const override;
    ClientHeaderData mandant() const override;
    bool objektSummenLaufen() const override { return lauf_.objSummenLaufen; }
    bool beZeilenLaufen() const override { return lauf_.beZeilenLaufen; }
    bool probelauf() const override { return probelauf_; }

    PageFrame& seitenRahmen() { return *rahmen_; }

private:
    enum class Pruefung { Weiter, Abbruch };
    Pruefung AuswahlPruefen();
    Pruefung PeriodePruefen();
    // The to-month of a period selection, once the from-month `von` passed.
    Pruefung periodEndCheck(Date von, Date status);
    // Shows why the selection cannot run and puts the focus on the field at fault.
    Pruefung refuse(const std::string& text, Steuerelement fokus, const std::string& titel = {});
    // Asks whether to stop (the answer "Ja" stops and focuses the field).
    bool stopAsked(const std::string& text, Steuerelement fokus);
    bool ObjekteAbfragen();
    std::string objektBedingung();
    std::string kontenEinheitenBedingung() const;
    // The selection as the plausibility check takes it.
    CheckSelection checkSelection() const;
    // Refuses a run whose data it could only report errors about, before
    // anything is written (run_preconditions.h); false when refused.
    bool checkDataBeforeRun();
    // The plausibility check of the selection, before anything is written.
    // The check runs beside the run; its findings are counted once the run is over.
    void startPlausibilityCheck();
    void finishPlausibilityCheck();
    bool objektStatusFrage(const std::string& objStatus, const std::string& eingabe, Date eingabeDatum,
                           const std::string& hinweis, Steuerelement fokus);
    void EinstellungenSpeichern();
    void performRun();
    // The steps of the run before and after its objects.
    void resetRunCounters();
    // Opens the work database and its table; false, with both closed again,
    // when the run cannot go on.
    bool openWorkTables();
    // After the last object of a run that was not stopped.
    void finishObjects();
    // Sets the period of the current object; false when an object-status
    // question stopped the run.
    bool objectPeriod(Procedure& p, Date objStatus);
    void objektSchleife();
    void DruckEnde();
    // The last lines of the protocol of a run the user stopped.
    void AbgebrochenVermerken();
    void SchreibfehlerAbbruch();
    // What a confirmed cancel does, once the unit under way is done.
    void abbruchVollziehen();
    // Puts the SAP file and the protocol in place, or beside the earlier
    // ones when the user stopped the run; false when the SAP file is not.
    bool dateienUebernehmen();
    OutputPair& paar() { return u_.outputPair ? *u_.outputPair : eigenesPaar_; }
    bool AusgabenVorbereiten();
    void laufAbschliessen();
    void determineOutcome();
    void laufStatusZeigen();
    // The run's entry in the ledger beside the SAP file, and the copy of the file.
    void writeLedger(bool dateiUebernommen);
    // The SAP file as the ledger names it.
    std::string ledgerSapPath() const;
    // Compares the records in `dateiDesLaufs` (the file, or a trial run's
    // scratch file) with the last finished run's.
    void mitLetztemLaufVergleichen(const std::string& dateiDesLaufs);
    std::string ort(const char* prozedur) const { return variante_.programm() + ", in " + prozedur; }
    void ausgabeOrdnerLaden();
    void kontrollkaestchenZeigen();
    void periodenKnopf(Steuerelement knopf, bool vonBis);
    void periodenFelderZeigen();
    void periodeSetzen(PeriodenOption option, const std::string& von, const std::string& bis);
    void periodeAnzeigen();
    void periodeBeenden(bool zurueck);
    template <typename Aufruf>
    void hostProgrammAufrufen(const char* prozedur, Aufruf aufruf);
    void stammAufrufen(const char* prozedur, const char* programm, const char* anzeige);
    // frmBeSAP: the selection buttons choose an account; false on frmZELSAP.
    bool kontoWaehlen(const char* prozedur, bool einheit);
    void bereichSetzen(std::int32_t vonObj, std::int32_t bisObj, std::int32_t vonBe, std::int32_t bisBe);
    std::vector<DataSource*> datenquellen();
    EinheitSchluessel einheit() const;
    Variant feld(const DataSource& quelle, std::string_view name) const;

    FrmZelsapUmgebung u_;
    // Every report of the form goes through it (see run_reporter.h).
    RunReporter reporter_;
    const FormVariant& variante_;
    RunState lauf_;
    std::unique_ptr<PageFrame> rahmen_;

    mutable DataSource BE_Data, BN_Data, OP_Data, WrkOP_Data, OP2_Data, OO_Data, MA_Data, SL_Data, SL2_Data,
        ALLGSchlData, NFLSL_Data, PO_Data, EZ_Data, VO_Data1, VO_Data2, AEData, VS_Data;
    // frmBeSAP: the accounts of the run.
    DataSource KK_Data;

    EuroAusw euro_;
    std::unique_ptr<ProtocolContent> inhalt_;
    std::unique_ptr<ChargeCollection> sammlung_;
    std::unique_ptr<SapExport> sapExport_;
    SapFile sapFile_;
    OutputPair eigenesPaar_;
    // Where the last run put its SAP file and protocol.
    OutputPair::Placed abgelegt_;
    // Held from the check of the output files until they are in place.
    std::vector<OutputLock> sperren_;
    RunOutcome outcome_;
    std::optional<LastRunComparison> laufVergleich_;
    std::string laufVergleichZeile_;
    Database workDb_;

    ZinslisteEinstellungen gespeichert_;
    // Settings the next real run stores, by number.
    std::map<std::int32_t, std::string> vorgemerkt_;
    std::int16_t bsstModus_ = 0;
    std::int16_t leerModus_ = 0;
    std::string ausgabePfadText_;
    // frmBeSAP: setting 350 as stored, which the path button compares with.
    std::string pfadGespeichert_;
    // frmBeSAP: the units the accounts of the run name, by object; an
    // object not listed is taken with every unit.
    std::map<std::int32_t, std::set<std::int32_t>> kontenEinheiten_;
    std::string trimmedFromObjNr_;
    std::string trimmedToObjNr_;
    bool geschlossen_ = false;
    // The period a button's dialog put into the option buttons and fields,
    // and what it replaced; none while no button is pressed.
    struct PeriodenWahl {
        PeriodenOption option = PeriodenOption::Standard;
        std::string von, bis;
    };
    struct DialogPeriode {
        Steuerelement knopf = Steuerelement::cmdMonatAuswahl;
        PeriodenWahl gesetzt, vorher;
        Date statusDatum;
    };
    std::optional<DialogPeriode> dialogPeriode_;
    bool laufGestartet_ = false;
    bool probelauf_ = false;
    // The run was stopped by an object-status question answered "Ja".
    bool durchFrageAngehalten_ = false;
    // A cancel is confirmed and waits for the unit under way to end.
    bool abbruchOffen_ = false;
    std::int64_t checkFindings_ = 0;
    std::unique_ptr<BackgroundCheck> check_;
    std::int32_t hilfeKontext_ = 0;
};

} // namespace zelsap
