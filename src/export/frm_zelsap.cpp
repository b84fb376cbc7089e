#include "export/frm_zelsap.h"

#include "values/format.h"
#include "component/entry_parameters.h"
#include "data/client_connection.h"
#include "data/client_location.h"
#include "data/work_database.h"
#include "protocol/content_text.h"

namespace zelsap {

FrmZelsap::FrmZelsap(FrmZelsapUmgebung umgebung)
    : u_(umgebung), reporter_(u_.errors, [this] { SchreibfehlerAbbruch(); }), variante_(formVariant(u_.form)),
      BE_Data(u_.engine, "BE_Data"), BN_Data(u_.engine, "BN_Data"), OP_Data(u_.engine, "OP_Data"),
      WrkOP_Data(u_.engine, "WrkOP_Data"), OP2_Data(u_.engine, "OP2_Data"), OO_Data(u_.engine, "OO_Data"),
      MA_Data(u_.engine, "MA_Data"), SL_Data(u_.engine, "SL_Data"), SL2_Data(u_.engine, "SL2_Data"),
      ALLGSchlData(u_.engine, "ALLGSchlData"), NFLSL_Data(u_.engine, "NFLSL_Data"), PO_Data(u_.engine, "PO_Data"),
      EZ_Data(u_.engine, "EZ_Data"), VO_Data1(u_.engine, "VO_Data1"), VO_Data2(u_.engine, "VO_Data2"),
      AEData(u_.engine, "AEData"), VS_Data(u_.engine, "VS_Data"), KK_Data(u_.engine, "KK_Data"),
      euro_(u_.messages, reporter_), sapFile_(u_.sapSchreiber)
{
    rahmen_ = std::make_unique<PageFrame>(u_.drucker, lauf_, *this);
    inhalt_ = std::make_unique<ProtocolContent>(*this, *rahmen_);
    sammlung_ = std::make_unique<ChargeCollection>(
        lauf_, u_.mwst, ChargeCollection::Quellen{OP_Data, WrkOP_Data, ALLGSchlData}, reporter_,
        u_.messages, u_.yield, variante_.programm());
    sapExport_ = std::make_unique<SapExport>(sapFile_, BN_Data, PO_Data, reporter_);
}

FrmZelsap::~FrmZelsap() = default;

std::vector<DataSource*> FrmZelsap::datenquellen()
{
    std::vector<DataSource*> quellen{&BE_Data, &BN_Data, &OP_Data, &WrkOP_Data, &OP2_Data, &OO_Data,
                                     &MA_Data, &SL_Data, &SL2_Data, &ALLGSchlData, &NFLSL_Data, &PO_Data,
                                     &EZ_Data, &VO_Data1, &VO_Data2, &AEData, &VS_Data};
    if (variante_.konten())
        quellen.push_back(&KK_Data);
    return quellen;
}

void FrmZelsap::Form_Initialize() { u_.state.gFehlerOrt = variante_.programm(); }

void FrmZelsap::Form_Load()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, ort("Form_Load"));
    s.gFormGeladen = false;
    s.gParameterLaden = true;
    // An unusable help-context table is passed over without a report.
    try {
        HilfeKontexteLaden(s);
    } catch (const RuntimeError&) {
    }
    s.gParameterLaden = false;
    setOhneBeAnzahl(s);
    p.step([&] {
        for (DataSource* quelle : datenquellen())
            quelle->setDatabaseName(s.gDbName);
        ConnectionContext ctx{s, u_.engine, reporter_, u_.messages, {}};
        DatenquellenVerbinden(ctx, datenquellen(), ort("Form_Load"));
    });
    u_.view.setVisible(Steuerelement::picLatsch, false);
    u_.view.setVisible(Steuerelement::cmdDruckenAbbrechen, false);
    u_.view.setVisible(Steuerelement::cmdBeenden, true);
    u_.view.setCaption(Steuerelement::lblObjNr, "00000");
    u_.view.setCaption(Steuerelement::lblBeNr, "0000");
    p.step([&] { u_.view.setCaption(Steuerelement::lblAuswMonStatus, Format(s.gStatusMonat, "mm.yyyy")); });
    p.step([&] {
        MA_Data.setRecordSource("SELECT * FROM AllgMandDaten; ");
        MA_Data.refresh();
    });
    AESelect();
    euro_.EuroAusweisen = s.EuroAusweisen;
    p.step([&] { ausgabeOrdnerLaden(); });
    chkGesSummeDrucken = gespeichert_.gesSummeDrucken;
    chkVersandadrDrucken = gespeichert_.versandadrDrucken;
    chkEuroAusweisen = s.EuroAusweisen ? 1 : 0;
    kontrollkaestchenZeigen();
    periodenAuswahl = PeriodenOption::Standard;
    u_.view.setWert(Steuerelement::OptZliStandard, 1);
    periodenFelderZeigen();
    if (u_.druckerAuswahl && u_.cmbPrinter)
        p.step([&] { u_.druckerAuswahl->DruckerListeFuellen(*u_.cmbPrinter, s.gAufrufParameter); });
    WorkDbsCheckAnlegen(s, u_.engine, reporter_, u_.messages);
    s.gFormGeladen = true;
    MauszeigerNormal();
    if (AusgabePfad.empty() || AusgabePfad.back() != '/')
        AusgabePfad += '/';
}

void FrmZelsap::ausgabeOrdnerLaden()
{
    txt_dateiname = variante_.dateiname;
    if (variante_.konten()) {
        // The folder of setting 350, as AESelect read it; an empty setting
        // would point at the root folder, so it means its default.
        pfadGespeichert_ = AusgabePfad;
        if (AusgabePfad.empty())
            AusgabePfad = EinstellungsPfadStandard(u_.state.gDbName);
        if (AusgabePfad.empty() || AusgabePfad.back() != '/')
            AusgabePfad += '/';
        u_.view.setCaption(Steuerelement::Label7, variante_.bereich);
    } else if (!ClientLocation(u_.state.gDbName).hasFolderBeside()) {
        // No folder beside a server database: the workstation's own, when
        // the host names one, else the one of setting 350 stands for it.
        if (!u_.state.gLokalerOrdner.empty())
            AusgabePfad = u_.state.gLokalerOrdner;
        else if (AusgabePfad.empty())
            AusgabePfad = EinstellungsPfadStandard(u_.state.gDbName);
        if (AusgabePfad.back() != '/')
            AusgabePfad += '/';
        u_.state.gLokalerOrdner = AusgabePfad;
        AusgabePfad += "transfer/";
    } else {
        const auto schnitt = u_.state.gDbName.find_last_of("/\\");
        // A bare file name lies in the working directory.
        AusgabePfad = (schnitt == std::string::npos ? std::string(".") : u_.state.gDbName.substr(0, schnitt))
            + "/transfer/";
    }
    if (variante_.konten() && !ClientLocation(u_.state.gDbName).hasFolderBeside())
        u_.state.gLokalerOrdner = AusgabePfad;
    u_.view.setCaption(Steuerelement::txt_dateiname, txt_dateiname);
    // "Ausgabedatei:" names the file the run will write from the start,
    // not only its folder.
    txt_dateiname_Change();
}

void FrmZelsap::AESelect()
{
    gespeichert_ = EinstellungenLesen(AEData, u_.state.gDbName, reporter_, ort("AESelect"), !u_.einLauf);
    u_.state.EuroAusweisen = gespeichert_.euroAusweisen;
    u_.state.PoNrDrucken = gespeichert_.poNrDrucken;
    bsstModus_ = gespeichert_.bsstSeperat;
    chkBSSTSeperat = bsstModus_;
    leerModus_ = EinstellungAlsZahl(gespeichert_.leerBefristet);
    chkLeer = leerModus_;
    AusgabePfad = gespeichert_.sapPfad;
}

void FrmZelsap::kontrollkaestchenZeigen()
{
    const std::pair<Steuerelement, std::int16_t> boxen[] = {
        {Steuerelement::chkGesSummeDrucken, chkGesSummeDrucken}, {Steuerelement::chkEuroAusweisen, chkEuroAusweisen},
        {Steuerelement::chkVersandadrDrucken, chkVersandadrDrucken}, {Steuerelement::chkBSSTSeperat, chkBSSTSeperat},
        {Steuerelement::chkLeer, chkLeer}, {Steuerelement::chkZLalsRE, chkZLalsRE}};
    for (const auto& [box, wert] : boxen)
        u_.view.setWert(box, wert);
}

void FrmZelsap::HilfeKontextSetzen()
{
    if (u_.state.gFormGeladen)
        hilfeKontext_ = u_.state.gHilfeKontexte[30];
}

void FrmZelsap::cmdHilfe_Click()
{
    HilfeKontextSetzen();
    if (u_.hilfe && u_.hilfe->HilfeAufrufChk(u_.state.gAufrufParameter[7]))
        u_.hilfe->HilfeZeigen(hilfeKontext_);
}

void FrmZelsap::Form_KeyDown(int keyCode, int)
{
    if (keyCode == KeyF1) {
        cmdHilfe_Click();
        return;
    }
    if (keyCode == KeyF2) {
        cmdBeAusw_Click();
        return;
    }
    if (keyCode != KeyEscape)
        return;
    if (u_.state.gLaeuft)
        cmdDruckenAbbrechen_Click();
    else
        cmdBeenden_Click();
}

bool FrmZelsap::Form_QueryUnload()
{
    if (u_.state.gLaeuft) {
        cmdDruckenAbbrechen_Click();
        return false;
    }
    geschlossen_ = true;
    return true;
}

void FrmZelsap::cmdBeenden_Click() { Form_QueryUnload(); }

void FrmZelsap::txt_dateiname_Change()
{
    ausgabePfadText_ = AusgabePfad + txt_dateiname;
    u_.view.setCaption(Steuerelement::lblEzPfadName, ausgabePfadText_);
}

void FrmZelsap::cmdOptionen_Click()
{
    if (!u_.optionenDialog || variante_.konten())
        return;
    DataSource aeData(u_.engine, "AeData");
    aeData.setDatabaseName(AEData.databaseName());
    aeData.setConnect(AEData.connect());
    ZelsapOptionen dialog(u_.state, aeData, reporter_);
    dialog.Form_Load();
    u_.optionenDialog->zeigen(dialog);
    dialog.Form_QueryUnload();
}

void FrmZelsap::MauszeigerNormal() { u_.view.setMousePointer(0); }

void FrmZelsap::AnzEinzelBeAnzeigen(std::int32_t anzahl)
{
    u_.view.setCaption(Steuerelement::lblAnzEinzelBe, std::to_string(anzahl));
    u_.view.refresh(Steuerelement::lblAnzEinzelBe);
}

Variant FrmZelsap::feld(const DataSource& quelle, std::string_view name) const
{
    auto& q = const_cast<DataSource&>(quelle);
    try {
        Recordset& r = q.recordset();
        if (r.eof() || r.bof() || !r.hasField(name))
            return Variant::null();
        return r.field(name);
    } catch (const RuntimeError&) {
        // No query run yet: the control has no current row.
        return Variant::null();
    }
}

Variant FrmZelsap::BeFeld(std::string_view name) const { return feld(BE_Data, name); }
Variant FrmZelsap::ObjFeld(std::string_view name) const { return feld(OO_Data, name); }
Variant FrmZelsap::MandFeld(std::string_view name) const { return feld(MA_Data, name); }

Database& FrmZelsap::clientDatabase() { return VO_Data1.database(); }

ObjektKopfDaten FrmZelsap::objekt() const
{
    ObjektKopfDaten o;
    o.ObjAnschrift = ObjFeld("ObjAnschrift");
    o.ObjOrt = ObjFeld("ObjOrt");
    o.ObjPlz = ObjFeld("ObjPlz");
    o.ObjUID = ObjFeld("ObjUID");
    o.Objrename = ObjFeld("ObjReName");
    o.Objrestr = ObjFeld("ObjReStr");
    o.ObjRepost = ObjFeld("ObjRePost");
    o.Objreort = ObjFeld("ObjReOrt");
    return o;
}

ClientHeaderData FrmZelsap::mandant() const
{
    ClientHeaderData m;
    m.MandName = MandFeld("MandName");
    m.MandName2 = MandFeld("MandName2");
    m.MandName3 = MandFeld("MandName3");
    m.MandAnschrift = MandFeld("MandAnschrift");
    m.MandNation = MandFeld("MandNation");
    m.MandPlz = MandFeld("MandPlz");
    m.MandOrt = MandFeld("MandOrt");
    return m;
}

EinheitSchluessel FrmZelsap::einheit() const
{
    return {BeFeld("BeObjNr"), BeFeld("BnBeNr"), BeFeld("BeAktuellBnNr")};
}

void FrmZelsap::PeriodeVoSelect()
{
    sammlung_->PeriodeVoSelect();
    // A unit gathered after a confirmed cancel writes nothing more.
    if (u_.state.gAbbruch)
        return;
    sapExport_->einheitSchreiben(sammlung_->ZliRecordset(), einheit(), ObjFeld("ObjRdStatusDatum").isNull()
                                     ? Date() : ObjFeld("ObjRdStatusDatum").asDate(),
                                 [this] { return sammlung_->ortVoPostenRstTabSchreiben(); },
                                 sammlung_->nichtBewertetePosten());
}

ExportSpaltenWerte FrmZelsap::ExportSpalten(std::int32_t objPoNr, const Variant& voPoMwstProzent)
{
    Procedure p(reporter_, inhalt::fehlerOrt(*this, "dll", "BeVorschrZeilendruck"));
    ExportSpaltenWerte w;
    w.persnr = w.aktpas = w.lohncode = Variant::null();
    p.step([&] {
        w = sapExport_->spalten(einheit(), objPoNr);
        w.geschrieben = sapExport_->satzGeschrieben(einheit(), objPoNr, voPoMwstProzent);
    });
    return w;
}

} // namespace zelsap
