/*
 * A dialog that raises or lowers the prices of the ticked article groups by an amount or a
 * percentage. The constructor builds the controls and has vulLijst load the groups into two
 * parallel lists and the check list, where one index means the same group in all three. The
 * selection buttons change nothing but ticks. UitvoerenBitBtnClick turns ticks and inputs into a
 * set of group codes and a mutation, and hands these to prijswijziging::VoerUit, which reports its
 * progress and any error back to the window.
 */
#include "catalogue/prijswijziging/prijswijziging.h"

#include "catalogue/prijswijziging/prijswijzigingregels.h"
#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/numberkeys.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// In a Qt dialog an auto-default button takes over Enter while it has the focus. Switching that
// off for these buttons leaves Enter to the default button.
QPushButton *knop(const char *naam, const QString &tekst)
{
    auto *b = controls::named<QPushButton>(naam, tekst);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPrijsWijzigingForm::TPrijsWijzigingForm(QWidget *owner) : Venster(owner, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Prijs verhoging/verlaging"));
    setKeyPreview(true);

    ArtikelGroepenCheckListBox = controls::named<QListWidget>("ArtikelGroepenCheckListBox");
    // Alt+A is "&Afsluiten", as in every window; ticking all goes by Alt+L.
    SelecteerAllesBitBtn = knop("SelecteerAllesBitBtn", QStringLiteral("A&lles selecteren"));
    SelecteerNietsBitBtn = knop("SelecteerNietsBitBtn", QStringLiteral("&Niets selecteren"));
    VanComboBox = controls::named<QComboBox>("VanComboBox");
    TotEnMetComboBox = controls::named<QComboBox>("TotEnMetComboBox");
    SelecteerBitBtn = knop("SelecteerBitBtn", QStringLiteral("&Selecteren"));
    PrijsVerhogingRadioButton = controls::named<QRadioButton>("PrijsVerhogingRadioButton", QStringLiteral("Prijs verhoging"));
    PrijsVerlagingRadioButton = controls::named<QRadioButton>("PrijsVerlagingRadioButton", QStringLiteral("Prijsverlaging"));
    Decimalen2RadioButton = controls::named<QRadioButton>("Decimalen2RadioButton", QStringLiteral("2"));
    Decimalen3RadioButton = controls::named<QRadioButton>("Decimalen3RadioButton", QStringLiteral("3"));
    MutatieBedragRadioButton = controls::named<QRadioButton>("MutatieBedragRadioButton", QStringLiteral("Mutatie bedrag"));
    MutatiePercentageRadioButton =
        controls::named<QRadioButton>("MutatiePercentageRadioButton", QStringLiteral("Mutatie percentage"));
    MutatieBedragEdit = controls::named<QLineEdit>("MutatieBedragEdit");
    MutatiePercentageEdit = controls::named<QLineEdit>("MutatiePercentageEdit");
    // Made without knop, because this is the button that Enter is meant to press.
    UitvoerenBitBtn = controls::named<QPushButton>("UitvoerenBitBtn", QStringLiteral("Mutatie &uitvoeren"));
    UitvoerenBitBtn->setDefault(true);
    AfsluitenBitBtn = knop("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    MutatieProgressBar = controls::named<QProgressBar>("MutatieProgressBar");
    MutatieProgressBar->setValue(0);
    MutatieProgressBar->setTextVisible(false);

    // The boxes take free text, which goes to prijswijziging::Bereik as typed. NoInsert keeps
    // Enter from adding that text to the items. setEditable has to come first: it creates the line
    // edit and the standard completer that setCompleter(nullptr) then removes. The items are
    // filled in by eventFilter.
    for (QComboBox *c : {VanComboBox, TotEnMetComboBox}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setMinimumWidth(180);
    }
    for (QLineEdit *e : {MutatieBedragEdit, MutatiePercentageEdit}) {
        controls::NumberKeyFilter::install(e);
        e->setMaximumWidth(90);
    }
    // Each pair starts with one choice made, so the click handler can test a single button of a
    // pair and take the other for granted.
    PrijsVerhogingRadioButton->setChecked(true);
    Decimalen3RadioButton->setChecked(true);
    MutatieBedragRadioButton->setChecked(true);

    // Adding the controls to layouts under this window also gives them their parent, and with it
    // their owner.
    auto *lay = new QVBoxLayout(this);
    auto *boven = new QHBoxLayout;
    lay->addLayout(boven, 1);

    auto *groepen = new QVBoxLayout;
    groepen->addWidget(ArtikelGroepenCheckListBox, 1);
    auto *alles = new QHBoxLayout;
    alles->addWidget(SelecteerAllesBitBtn);
    alles->addWidget(SelecteerNietsBitBtn);
    groepen->addLayout(alles);
    boven->addLayout(groepen, 1);

    auto *rechts = new QVBoxLayout;
    boven->addLayout(rechts);
    auto *bereik = new QGroupBox(QStringLiteral("Artikelgroep"));
    auto *bereikLay = new QGridLayout(bereik);
    bereikLay->addWidget(new QLabel(QStringLiteral("Van")), 0, 0);
    bereikLay->addWidget(VanComboBox, 0, 1);
    bereikLay->addWidget(new QLabel(QStringLiteral("T/m")), 1, 0);
    bereikLay->addWidget(TotEnMetComboBox, 1, 1);
    bereikLay->addWidget(SelecteerBitBtn, 2, 1, Qt::AlignRight);
    rechts->addWidget(bereik);

    // Qt makes radio buttons exclude each other per parent widget, so each pair needs a group box
    // of its own. Under one shared parent, choosing a percentage would switch off the choice
    // between raising and lowering.
    auto *soort = new QGroupBox;
    auto *soortLay = new QHBoxLayout(soort);
    soortLay->addWidget(PrijsVerhogingRadioButton);
    soortLay->addWidget(PrijsVerlagingRadioButton);
    rechts->addWidget(soort);

    auto *decimalen = controls::named<QGroupBox>("DecimalenRadioGroup", QStringLiteral("Decimalen"));
    auto *decimalenLay = new QHBoxLayout(decimalen);
    decimalenLay->addWidget(Decimalen2RadioButton);
    decimalenLay->addWidget(Decimalen3RadioButton);
    rechts->addWidget(decimalen);

    auto *mutatie = new QGroupBox;
    auto *mutatieLay = new QGridLayout(mutatie);
    mutatieLay->addWidget(MutatieBedragRadioButton, 0, 0);
    mutatieLay->addWidget(MutatieBedragEdit, 0, 1);
    mutatieLay->addWidget(MutatiePercentageRadioButton, 1, 0);
    mutatieLay->addWidget(MutatiePercentageEdit, 1, 1);
    rechts->addWidget(mutatie);
    rechts->addStretch();

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(UitvoerenBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    rechts->addLayout(knoppen);
    lay->addWidget(MutatieProgressBar);

    connect(UitvoerenBitBtn, &QPushButton::clicked, this, &TPrijsWijzigingForm::UitvoerenBitBtnClick);
    connect(SelecteerBitBtn, &QPushButton::clicked, this, &TPrijsWijzigingForm::SelecteerBitBtnClick);
    connect(SelecteerAllesBitBtn, &QPushButton::clicked, this, &TPrijsWijzigingForm::SelecteerAllesBitBtnClick);
    connect(SelecteerNietsBitBtn, &QPushButton::clicked, this, &TPrijsWijzigingForm::SelecteerNietsBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TPrijsWijzigingForm::AfsluitenBitBtnClick);

    vulLijst();
    resize(640, 420);
}

TPrijsWijzigingForm::~TPrijsWijzigingForm() = default;

// Empties all three lists before it reads, so a second call does not double the groups. Sorting or
// filtering just one of them would tie a tick to the wrong group code.
void TPrijsWijzigingForm::vulLijst()
{
    ArtikelGroepenCheckListBox->clear();
    m_kodes.clear();
    m_omschrijvingen.clear();
    // Read through a cursor of its own: the groups window stays on its group.
    const std::unique_ptr<db::Table> groepen = HoofdDataModule->EigenCursor(*HoofdDataModule->ArtikelGroepenTabel);
    groepen->open();
    for (groepen->first(); !groepen->eof(); groepen->next()) {
        m_kodes << groepen->fieldByName(QStringLiteral("Kode")).asString();
        m_omschrijvingen << groepen->fieldByName(QStringLiteral("Omschrijving")).asString();
    }
    for (const QString &o : std::as_const(m_omschrijvingen)) {
        // Passing the list box to the constructor appends the item and makes the list its owner;
        // clear() deletes it.
        auto *item = new QListWidgetItem(o, ArtikelGroepenCheckListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Needed for the look as well as the value: Qt draws no check box for an item that never
        // got a check state.
        item->setCheckState(Qt::Unchecked);
    }
}

void TPrijsWijzigingForm::vinkAlles(bool aan)
{
    for (int i = 0; i < ArtikelGroepenCheckListBox->count(); ++i)
        ArtikelGroepenCheckListBox->item(i)->setCheckState(aan ? Qt::Checked : Qt::Unchecked);
}

void TPrijsWijzigingForm::SelecteerAllesBitBtnClick() { vinkAlles(true); }
void TPrijsWijzigingForm::SelecteerNietsBitBtnClick() { vinkAlles(false); }

// Adds ticks and takes none away. If Bereik returns 2 and 4, the items 2, 3 and 4 are ticked and
// an earlier tick on 7 stays. The positions fit the check list because both follow
// m_omschrijvingen. Without a result the ticks stay as they are.
void TPrijsWijzigingForm::SelecteerBitBtnClick()
{
    const auto bereik = prijswijziging::Bereik(m_omschrijvingen, VanComboBox->currentText(), TotEnMetComboBox->currentText());
    if (!bereik)
        return;
    for (int i = bereik->first; i <= bereik->second; ++i)
        ArtikelGroepenCheckListBox->item(i)->setCheckState(Qt::Checked);
}

void TPrijsWijzigingForm::UitvoerenBitBtnClick()
{
    prijswijziging::Mutatie m;
    m.richting = PrijsVerlagingRadioButton->isChecked() ? prijswijziging::Richting::Verlaging
                                                        : prijswijziging::Richting::Verhoging;
    // Decides which of the two edits counts, so it has to be set before LeesMutatie is called.
    m.soort = MutatiePercentageRadioButton->isChecked() ? prijswijziging::Soort::Percentage
                                                        : prijswijziging::Soort::Bedrag;
    m.decimalen = Decimalen2RadioButton->isChecked() ? 2 : 3;
    // Gets both texts and the chosen kind, and writes the number into m.waarde. A returned text is
    // the error message; no text means that the value can be used.
    const std::optional<QString> fout =
        prijswijziging::LeesMutatie(MutatieBedragEdit->text(), MutatiePercentageEdit->text(), m.soort, m.waarde);
    // Stops before anything is passed to the database, and puts the focus on the edit that belongs
    // to the chosen kind.
    if (fout) {
        dlg::messageDlg(*fout, dlg::MsgType::Warning, dlg::mbOK);
        (m.soort == prijswijziging::Soort::Percentage ? MutatiePercentageEdit : MutatieBedragEdit)->setFocus();
        return;
    }
    // The ticked lines' own group codes: two groups with one description
    // are told apart.
    QSet<QString> groepen;
    // Tests both counts, so that neither the item nor the code is read past its end.
    for (int i = 0; i < ArtikelGroepenCheckListBox->count() && i < m_kodes.size(); ++i)
        if (ArtikelGroepenCheckListBox->item(i)->checkState() == Qt::Checked)
            groepen.insert(m_kodes[i]);
    // The callback runs while VoerUit is at work and moves the bar.
    const prijswijziging::Uitkomst uit =
        prijswijziging::VoerUit(*HoofdDataModule->ZarnDatabase, groepen, m, [this](int n, int totaal) {
            // The maximum goes first, because QProgressBar ignores a value outside its range: with
            // a maximum of 100, step 150 of 250 would not show.
            if (MutatieProgressBar->maximum() != totaal)
                MutatieProgressBar->setMaximum(totaal);
            MutatieProgressBar->setValue(n);
        });
    // Empties the bar after a failed run too, before the error is shown. The maximum stays at the
    // last total until the next run corrects it.
    MutatieProgressBar->setValue(0);
    if (!uit.fout.isEmpty())
        FoutMelding(uit.fout);
}

void TPrijsWijzigingForm::AfsluitenBitBtnClick() { close(); }

// True means that the key has been dealt with. Esc with a modifier such as Shift is passed on.
bool TPrijsWijzigingForm::formKeyDown(QKeyEvent *event)
{
    // Esc closes the window as "&Afsluiten" does.
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
        // Goes through the button and not straight to close(), so that Esc does nothing while the
        // button is disabled.
        AfsluitenBitBtn->click();
        return true;
    }
    return false;
}

bool TPrijsWijzigingForm::eventFilter(QObject *watched, QEvent *event)
{
    // Each range box offers every group again when it is entered; what was
    // typed stays.
    if (event->type() == QEvent::FocusIn) {
        for (QComboBox *c : {VanComboBox, TotEnMetComboBox}) {
            // An editable combo box hands the focus to its line edit, so the event can arrive for
            // either of the two.
            if (watched != c && watched != c->lineEdit())
                continue;
            // Saved first, because clear() wipes the typed text along with the items.
            const QString tekst = c->currentText();
            // Signals are held back so that refilling does not look like a choice by the user.
            c->blockSignals(true);
            c->clear();
            c->addItems(m_omschrijvingen);
            // Adding items to an empty box makes the first one current. Index -1 undoes that but
            // also blanks the edit, so the text is put back after it: a typed "Bro" stays "Bro".
            c->setCurrentIndex(-1);
            c->setEditText(tekst);
            c->blockSignals(false);
        }
    }
    // The event is passed on in every case, so the box still gets its normal focus handling.
    return controls::Form::eventFilter(watched, event);
}
