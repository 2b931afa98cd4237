#include "recipes/recepten/receptenlijst.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

namespace {

// Whether key `a` comes before key `b` in the order of the recipes' and
// lines' (case-sensitive) key index: numbers by value, texts by their bytes;
// blank first.
bool Voor(const QVariant &a, const QVariant &b, bool tekst)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (tekst)
        return a.toString().toUtf8() < b.toString().toUtf8();
    return a.toLongLong() < b.toLongLong();
}

// The lines of the recipe the list stands on. The lines of the whole range
// are one walk in key order, the order the recipes come in: a range set per
// recipe would read every recipe's lines anew and end each with a read past
// them, and the look-up of each line's raw material would begin a read of
// its own. Lines whose code has no recipe in the list are passed over.
class RegelsVanRecept : public report::Cursor {
public:
    RegelsVanRecept(db::Table &regels, const QString &sleutel) : m_regels(regels), m_rijen(regels), m_sleutel(sleutel) {}

    // The walk from the first line of the range (a new run of the list).
    void Begin()
    {
        m_tekst = m_regels.fieldByName(m_sleutel).def().type == db::FieldType::String;
        m_rijen.first();
    }
    void Zet(const QVariant &kode)
    {
        m_kode = kode;
        m_einde = true;
    }

    void first() override
    {
        while (!m_rijen.eof() && Voor(Sleutel(), m_kode, m_tekst))
            m_rijen.next();
        Kijk();
    }
    void next() override
    {
        if (!m_einde)
            m_rijen.next();
        Kijk();
    }
    void prior() override
    {
        // Back from past the recipe's lines onto its last one; on its first
        // line it stays there.
        m_rijen.prior();
        if (!m_rijen.eof() && !m_regels.bof() && Sleutel() != m_kode)
            m_rijen.next();
        Kijk();
    }
    bool eof() const override { return m_einde; }
    QVariant value(const QString &field) const override { return m_einde ? QVariant() : m_rijen.value(field); }

private:
    QVariant Sleutel() const { return m_rijen.value(m_sleutel); }
    // Only this cursor moves the lines' walk: where it stands is known after
    // each move.
    void Kijk() { m_einde = m_rijen.eof() || Sleutel() != m_kode; }

    db::Table &m_regels;
    report::DatasetCursor m_rijen;   // the walk, standing on its last line when past it
    QString m_sleutel;
    QVariant m_kode;
    bool m_tekst = false;
    bool m_einde = true;
};

// The recipes; each run of the list starts their lines' walk too.
class Recepten : public report::DatasetCursor {
public:
    Recepten(db::Table &kop, RegelsVanRecept &regels) : DatasetCursor(kop), m_regels(regels) {}
    void first() override
    {
        m_regels.Begin();
        DatasetCursor::first();
    }

private:
    RegelsVanRecept &m_regels;
};

} // namespace

// The list's own cursors: the shared tables stay as the windows left them.
// A description whose record is gone prints blank.
struct TReceptenLijstOntwerp::Tabellen {
    Tabellen(db::Database *zarn, const ReceptenLijstOpties &o)
        : kop(zarn, o.kop), regels(zarn, o.regels), eigenaren(zarn, o.eigenaren),
          grondstoffen(zarn, QStringLiteral("gsn")), regelCursor(regels, o.sleutelVeld), kopCursor(kop, regelCursor)
    {
        kop.setIndexFieldNames(o.sleutelVeld);
        regels.setIndexFieldNames(o.sleutelVeld + QStringLiteral(";VolgNr"));
        eigenaren.setIndexFieldNames(QStringLiteral("Kode"));
        grondstoffen.setIndexFieldNames(QStringLiteral("Kode"));
    }
    static QVariant Omschrijving(db::Table &t, const QVariant &kode)
    {
        return t.active() && !kode.isNull() && t.findKey({kode}) ? t.fieldByName(QStringLiteral("Omschrijving")).asString()
                                                                 : QString();
    }
    db::Table kop, regels, eigenaren, grondstoffen;
    RegelsVanRecept regelCursor;
    Recepten kopCursor;
};

TReceptenLijstOntwerp::TReceptenLijstOntwerp(const ReceptenLijstOpties &opties)
    : LijstOntwerp(lijsten::OntwerpOpties(opties.titel)), m_opties(opties),
      m_t(std::make_unique<Tabellen>(HoofdDataModule->ZarnDatabase, opties))
{
    Tabellen &t = *m_t;
    QuickRep.setDataSet(&t.kopCursor);
    const QString sleutel = opties.sleutelVeld;

    // The recipe's head, each on a page of its own.
    DetailBand->setForceNewPage(true);
    DetailBand->setHeight(17);
    DetailBand->addLabel(QStringLiteral("ReceptVanQRLabel"), QStringLiteral("RECEPT VAN"), QRectF(0, 1, 40, 5))->setBold();
    DetailBand->addField(sleutel + QStringLiteral("QRDBText"), sleutel, QRectF(0, 6, 40, 5));
    DetailBand
        ->addExpression(opties.eigenaarOmschrijvingNaam,
                        [&t, sleutel] { return Tabellen::Omschrijving(t.eigenaren, t.kopCursor.value(sleutel)); },
                        QRectF(0, 11, 85, 5));
    DetailBand->addLabel(QStringLiteral("BereidingsWijzeQRLabel"), QStringLiteral("BEREIDINGSWIJZE"),
                         QRectF(90, 1, 60, 5))
        ->setBold();
    DetailBand->addField(QStringLiteral("BereidingsWijzeQRDBText"), QStringLiteral("BereidingsWijze"),
                         QRectF(90, 6, Breedte - 90, 5))
        ->setAutoStretch();

    // Its lines, under the captions; "TOTAAL" after them, also without lines.
    IngredientenSubDetail = QuickRep.addSubDetail(QStringLiteral("IngredientenSubDetailBand"), &t.regelCursor, 5);
    IngredientenSubDetail->printIfEmpty = true;
    IngredientenSubDetail->setLink([&t, sleutel] { t.regelCursor.Zet(t.kopCursor.value(sleutel)); });
    report::Band *kop = IngredientenSubDetail->addHeader(QStringLiteral("IngredientenHeaderBand"), 14);
    kop->addLabel(QStringLiteral("IngredientenQRLabel"), QStringLiteral("INGREDIENTEN"), QRectF(0, 2, 60, 5))->setBold();
    kop->addLabel(QStringLiteral("GrondstofkodeQRLabel"), QStringLiteral("Grondstofkode"), QRectF(0, 8, 30, 5))->setBold();
    kop->addLabel(QStringLiteral("OmschrijvingQRLabel"), QStringLiteral("Omschrijving"), QRectF(35, 8, 80, 5))->setBold();
    kop->addLabel(QStringLiteral("VerhoudingQRLabel"), QStringLiteral("Verhouding"), QRectF(120, 8, 30, 5))
        ->setBold()
        ->alignRight();
    report::Band *regel = QuickRep.findBand(QStringLiteral("IngredientenSubDetailBand"));
    regel->addField(QStringLiteral("GrondstofKodeQRDBText"), QStringLiteral("GrondstofKode"), QRectF(0, 0, 30, 5));
    regel->addExpression(QStringLiteral("GrondstofOmschrijvingQRLabel"),
                         [&t] { return Tabellen::Omschrijving(t.grondstoffen, t.regelCursor.value(QStringLiteral("GrondstofKode"))); },
                         QRectF(35, 0, 80, 5));
    regel->addField(QStringLiteral("VerhoudingQRDBText"), QStringLiteral("Verhouding"), QRectF(120, 0, 30, 5))
        ->alignRight();
    report::Band *voet = IngredientenSubDetail->addFooter(QStringLiteral("TotaalFooterBand"), 10);
    voet->addLine(QStringLiteral("TotaalQRShape"), QRectF(120, 0.5, 30, 0));
    voet->addLabel(QStringLiteral("TotaalQRLabel"), QStringLiteral("TOTAAL"), QRectF(0, 1.5, 30, 5))->setBold();
    voet->addField(QStringLiteral("TotaalQRDBText"), QStringLiteral("Totaal"), QRectF(120, 1.5, 30, 5))
        ->setDataSet(&t.kopCursor)
        ->alignRight();
    voet->addLine(QStringLiteral("EindeQRShape"), QRectF(0, 8, Breedte, 0))->setPenWidth(0.1);
}

TReceptenLijstOntwerp::~TReceptenLijstOntwerp() = default;

void TReceptenLijstOntwerp::Bereik(Herstel &herstel, const QVariant &van, const QVariant &totEnMet)
{
    Tabellen &t = *m_t;
    for (db::Table *tabel : {&t.eigenaren, &t.grondstoffen, &t.regels, &t.kop}) {
        tabel->open();
        herstel.bijAfloop([tabel] { tabel->close(); });
    }
    t.kop.setRange({van}, {totEnMet});
    t.regels.setRange({van}, {totEnMet});
}

TOntwerpOverzichtReceptenForm::TOntwerpOverzichtReceptenForm()
    : TReceptenLijstOntwerp({QStringLiteral("Overzicht Recepten"), QStringLiteral("rec"), QStringLiteral("recign"),
                             QStringLiteral("ArtikelKode"), QStringLiteral("art"),
                             QStringLiteral("ArtikelOmschrijvingQRLabel")})
{
    // An empty range prints its page with nothing on it.
    QuickRep.printIfEmpty = true;
}

TOntwerpOverzichtReceptenProduktiegroepForm::TOntwerpOverzichtReceptenProduktiegroepForm()
    : TReceptenLijstOntwerp({QStringLiteral("Overzicht Recepten per produktiegroep"), QStringLiteral("recp"),
                             QStringLiteral("recpign"), QStringLiteral("ProduktiegroepKode"), QStringLiteral("prdgpn"),
                             QStringLiteral("ProduktiegroepOmschrijvingQRLabel")})
{
}

TAfdrukkenReceptenForm::TAfdrukkenReceptenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken recepten"), owner),
      OntwerpOverzichtReceptenForm(std::make_unique<TOntwerpOverzichtReceptenForm>())
{
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Van"), QStringLiteral("1"));
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"), QStringLiteral("999999999"));
}

TAfdrukkenReceptenForm::~TAfdrukkenReceptenForm() = default;

void TAfdrukkenReceptenForm::Uitvoeren()
{
    // The bounds are article codes: a bound that is empty or no whole
    // number selects nothing sensible.
    bool vanOk = false, totOk = false;
    const int van = VanEdit->text().trimmed().toInt(&vanOk);
    const int tot = TotEnMetEdit->text().trimmed().toInt(&totOk);
    if (!vanOk || !totOk)
        return lijsten::OnjuisteSelectie(VanEdit);
    Herstel herstel;
    OntwerpOverzichtReceptenForm->Bereik(herstel, van, tot);
    OntwerpOverzichtReceptenForm->ZetSelectie(VanEdit->text(), TotEnMetEdit->text());
    AfdrukkenOfTonen(OntwerpOverzichtReceptenForm->QuickRep, naarScherm());
}

TAfdrukkenOverzichtReceptenProduktiegroepForm::TAfdrukkenOverzichtReceptenProduktiegroepForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken recepten per produktiegroep"), owner),
      OntwerpOverzichtReceptenProduktiegroepForm(std::make_unique<TOntwerpOverzichtReceptenProduktiegroepForm>())
{
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Van"), QStringLiteral("    "));
    controls::setUpperCase(VanEdit);
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"), QStringLiteral("zzzzzzzzz"));
}

TAfdrukkenOverzichtReceptenProduktiegroepForm::~TAfdrukkenOverzichtReceptenProduktiegroepForm() = default;

void TAfdrukkenOverzichtReceptenProduktiegroepForm::Uitvoeren()
{
    // Compared by character codes, as typed.
    if (VanEdit->text() > TotEnMetEdit->text())
        return lijsten::OnjuisteSelectie(TotEnMetEdit);
    Herstel herstel;
    OntwerpOverzichtReceptenProduktiegroepForm->Bereik(herstel, VanEdit->text(), TotEnMetEdit->text());
    OntwerpOverzichtReceptenProduktiegroepForm->ZetSelectie(VanEdit->text(), TotEnMetEdit->text());
    AfdrukkenOfTonen(OntwerpOverzichtReceptenProduktiegroepForm->QuickRep, naarScherm());
}
