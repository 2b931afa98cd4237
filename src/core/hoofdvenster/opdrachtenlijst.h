#pragma once
// Every command of the main window that opens a window of its own unit:
// the method, the window class it opens and how it opens it.
//   Common    hourglass, create without owner, show modally, cursor back;
//             an exception only resets the cursor
//   Plain     create and show modally, nothing around it
//   Modeless  create and show without waiting
//   Action    a command with steps of its own, registered by its unit
// The main window's own commands (help, printer set-up, closing ...) are
// declared in hfd.h.

#define HFD_COMMANDS(X)                                                                          \
    /* Systeem */                                                                                \
    X(SelecteerprintersMIClick, "TPrintersSelectForm", Common)                                   \
    X(Backupmaken1Click, "TBackupMakenForm", Common)                                             \
    X(Backupophalen1Click, "TBackupOphalenForm", Common)                                         \
    X(Updatetabellen1Click, "TUpdataTabelForm", Action)                                          \
    /* Algemeen > Onderhoud */                                                                   \
    X(AlgemeenOnderhoudArtikelenMIClick, "TOnderhoudArtikelenForm", Common)                      \
    X(AlgemeenOnderhoudArtikelgroepenMIClick, "TOnderhoudArtikelgroepenForm", Common)            \
    X(AlgemeenOnderhoudProduktiegroepenMIClick, "TOnderhoudProduktieGroepenForm", Common)        \
    X(AlgemeenOnderhoudGrondstoffenMIClick, "TOnderhoudGrondstoffenForm", Common)                \
    X(VerkoopPrijswijzigingMIClick, "TPrijsWijzigingForm", Common)                               \
    X(VerkoopOnderhoudDebiteurenAanvullingenMIClick, "TOnderhoudDebiteurenForm", Common)         \
    X(Klokklanten1Click, "TOnderhoudKlokKlantenForm", Common)                                    \
    X(VerkoopOnderhoudStandaardBestellingenMIClick, "TOnderhoudStandaardbestellingenForm2", Common) \
    X(Prijsafsprakentest1Click, "TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm", Plain)      \
    X(Prijsafsprakenperklantartikelgroepbetaversie1Click,                                        \
      "TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm", Plain)                           \
    X(VerkoopOnderhoudRoutesMIClick, "TOnderhoudRoutesForm", Common)                             \
    X(Titulatuurenaanhef1Click, "TOnderhoudTitulatuurEnAanhefForm", Common)                      \
    X(VerkoopOnderhoudVerkoopKonstantenMIClick, "TOnderhoudVerkoopkonstantenForm", Common)       \
    X(AlgemeenOnderhoudBedrijfsKonstantenMIClick, "TOnderhoudBedrijfsKonstantenForm", Common)    \
    /* Algemeen > Afdrukken */                                                                   \
    X(Artikelen1Click, "TAfdrukkenArtikelenForm", Common)                                        \
    X(AlgemeenAfdrukkenArtikelgroepenClick, "TAfdrukkenArtikelGroepenForm", Common)              \
    X(AlgemeenAfdrukkenProduktiegroepenClick, "TAfdrukkenProduktieGroepenForm", Common)          \
    X(Grondstoffen1Click, "TAfdrukkenGrondstoffenForm", Common)                                  \
    X(ProduktEtikettenClick, "TAfdrukkenProduktieEtikettenForm", Common)                         \
    X(Debiteuren1Click, "TAfDrukkenDebiteurenForm", Common)                                      \
    X(StandaardbestellingenClick, "TAfdrukkenStandaardBestellingenForm", Common)                 \
    X(Kortingper1Click, "TAfdrukkenKortingPerKlantPerArtikelForm", Common)                       \
    X(Kortingperklantartikelgroep1Click, "TAfdrukkenKortingPerKlantPerArtikelgroepForm", Common) \
    X(Routes1Click, "TAfdrukkenRoutesForm", Common)                                              \
    /* Verkoop */                                                                                \
    X(Onderhoudbestellingen1Click, "TOnderhoudOrdersForm", Common)                               \
    X(Baklijst1Click, "TAfdrukkenBaklijstForm", Common)                                          \
    X(Afleverbon1Click, "TAfdrukkenAfleverbonForm2", Common)                                     \
    X(Verdeellijst1Click, "TAfdrukkenVerdeellijstForm", Common)                                  \
    X(Openstaandebestellingen1Click, "TAfdrukkenOverzichtBestellingenForm", Common)              \
    X(Afdrukkenbesteletiketten1Click, "TAfdrukkenbesteletikettenForm", Plain)                    \
    X(Prijslijstperdebiteur1Click, "TAfdrukkenPrijslijstPerDebiteurForm", Common)                \
    X(Fakturering1Click, "TFaktureringForm", Common)                                             \
    X(Faktuur1Click, "TFaktuurRegisterForm", Common)                                             \
    X(AfdrukkenOmzetClick, "TAfdrukkenOmzetStatistiekenForm", Common)                            \
    X(OpschonenOmzetClick, "", Action)                                                           \
    X(Grafiek1Click, "TAfdrukkenOmzetGrafiekForm", Plain)                                        \
    X(Invoerenuren1Click, "TOnderhoudUrenForm", Common)                                          \
    X(VBAfacturenverwerken1Click, "TVBAFacturenForm", Common)                                    \
    X(Tafelstatistiek1Click, "TAfdrukkenTafelStatistiekForm", Common)                            \
    /* Mailing */                                                                                \
    X(Afdrukkenbrieven1Click, "TAfdrukkenMailingForm", Common)                                   \
    X(MailingOnderhoudDebiteurenMIClick, "TOnderhoudDebiteurenForm", Common)                     \
    X(MailingOnderhoudBrievenMIClick, "TOnderhoudBrievenForm", Common)                           \
    X(Mailingkonstanten1Click, "TOnderhoudMailingkonstantenForm", Common)                        \
    X(MailingAfdrukkenKlantenMIClick, "TAfDrukkenDebiteurenForm", Common)                        \
    X(MailingAfdrukkenEtikettenA4MIClick, "TAfdrukkenEtikettenMailingForm", Common)              \
    /* Help */                                                                                   \
    X(Copyrights1Click, "TCopyrightsForm", Common)                                               \
    /* Commands that no menu item, button or key offers */                                       \
    X(About1Click, "TInfoForm", Common)                                                          \
    X(ConverteerZARN4tabellenClick, "TConverterenTabellenForm", Common)                          \
    X(Sysmon1Click, "TSysMonForm", Modeless)                                                     \
    X(AlgemeenOnderhoudSorteringenMIClick, "TOnderhoudSorteringenForm", Common)                  \
    X(VerkoopOnderhoudKortingPerKlantPerArtikelMIClick, "TOnderhoudKortingPerKlantPerArtikelForm", Common) \
    X(VerkoopOnderhoudKortingPerKlantPerArtikelgroepMIClick,                                     \
      "TOnderhoudKortingPerKlantPerArtikelgroepForm", Common)                                    \
    X(Prijsniveau1Click, "TAfdrukkenPrijsniveauForm", Common)                                    \
    X(Actieprijzen1Click, "TAfdrukkenActieprijzenForm", Common)                                  \
    X(ZarnLumklanten1Click, "TConstitentieControleLUMKlantenForm", Plain)                        \
    X(BakMatrixClick, "TAfdrukkenBakmatrixForm", Common)                                         \
    X(Bestelbon1Click, "TAfdrukkenBestelbonForm2", Common)                                       \
    X(Routelijst1Click, "TAfdrukkenRoutelijstForm", Common)                                      \
    X(VerkoopAfdrukkenBaklijstoprouteMIClick, "TAfdrukkenBaklijstOpRouteForm", Common)           \
    X(AlgemeenOnderhoudReceptenMIClick, "TOnderhoudReceptenForm", Common)                        \
    X(ToolButton1Click, "TOnderhoudReceptenForm", Common)                                        \
    X(Recepten2Click, "TAfdrukkenReceptenForm", Common)                                          \
    X(Receptenproduktiegroep1Click, "TOnderhoudProduktiegroepReceptenForm", Common)              \
    X(ReceptenProduktiegroep2Click, "TAfdrukkenOverzichtReceptenProduktiegroepForm", Common)     \
    X(Drogestofberekening1Click, "TDrogestofBerekeningForm", Common)                             \
    X(Prijscalculatiebanket1Click, "TPrijscalculatieBanketForm", Common)                         \
    X(Groothandel1Click, "TOnderhoudGroothandelForm", Common)                                    \
    X(Grondstoffen2Click, "TOnderhoudGrondstoffenForm", Common)                                  \
    X(Assortimentbestellingen1Click, "TOnderhoudAssortimentBestellingenForm", Common)            \
    X(BestellenOnderhoudBestellingenMIClick, "TInvoerenBestellingenForm", Common)                \
    X(Grossierprijzen1Click, "TOnderhoudGrossierprijzenForm", Common)                            \
    X(BestellenAfdrukkenBestellingenMIClick, "TOntwerpBestellingenForm", Action)
