/*
 * Builds a page of ten editable rows over a line table and keeps the rows, the table and the
 * window in step through signals. Paging runs through Blader, which changes the first line number
 * and then lets the window redraw, normally by way of ToonRegels. That number is a reference to
 * the window's own variable, so both sides see a change at once. The rows hold no line data of
 * their own: ToonRegels looks each line up by its number, and a typed change only leaves here as a
 * signal.
 */
#include "core/vensters/regelpagina.h"

#include "platform/controls/form.h"
#include "platform/controls/numberkeys.h"
#include "platform/controls/uppercase.h"
#include "platform/db/db.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

RegelPagina::RegelPagina(int &eersteRegelNummer, const RegelPaginaOpties &opties, QWidget *ouder)
    : QWidget(ouder), m_eerste(eersteRegelNummer), m_opties(opties)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(opties.kop, this));
    auto *midden = new QHBoxLayout;
    lay->addLayout(midden);

    m_paneel = controls::named<QWidget>(opties.paneelNaam.toLatin1().constData(), this);
    auto *raster = new QGridLayout(m_paneel);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setVerticalSpacing(2);
    raster->addWidget(new QLabel(opties.codeTitel, m_paneel), 0, 0);
    raster->addWidget(new QLabel(QStringLiteral("Omschrijving"), m_paneel), 0, 1);
    raster->addWidget(new QLabel(QStringLiteral("Verhouding"), m_paneel), 0, 2);
    for (int k = 0; k < AantalRijen; ++k) {
        const QString n = QString::number(k + 1);
        QLineEdit *code = controls::named<QLineEdit>((opties.codeNaam + n).toLatin1().constData(), m_paneel);
        // The pattern also accepts empty text, so a numeric code can be wiped. The validator holds
        // for typing only; setText in ToonRegels is not checked by it.
        if (opties.codeCijfers)
            code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), code));
        else
            controls::setUpperCase(code);
        code->setMaxLength(opties.codeLengte);
        code->setToolTip(QStringLiteral("Dubbelklik om te zoeken"));
        code->setMaximumWidth(80);
        // Only the code edits get this filter, which is why RijVan needs to compare with CodeEdit
        // alone.
        code->installEventFilter(this);
        CodeEdit[k] = code;
        // ToonRegels and Leeg do not touch the descriptions; filling and clearing them is up to
        // the window.
        OmschrijvingEdit[k] = controls::named<QLineEdit>(("OmschrijvingEdit" + n).toLatin1().constData(), m_paneel);
        OmschrijvingEdit[k]->setReadOnly(true);
        OmschrijvingEdit[k]->setEnabled(false);
        OmschrijvingEdit[k]->setFocusPolicy(Qt::NoFocus);
        OmschrijvingEdit[k]->setMinimumWidth(260);
        VerhoudingEdit[k] = controls::named<QLineEdit>(("VerhoudingEdit" + n).toLatin1().constData(), m_paneel);
        VerhoudingEdit[k]->setMaximumWidth(80);
        controls::NumberKeyFilter::install(VerhoudingEdit[k]);
        raster->addWidget(CodeEdit[k], k + 1, 0);
        raster->addWidget(OmschrijvingEdit[k], k + 1, 1);
        raster->addWidget(VerhoudingEdit[k], k + 1, 2);
        // k is captured by value, so each edit keeps its own row index after the loop. textChanged
        // also fires on setText and clear, so a handler has to ask Vult() before it changes a
        // line.
        connect(CodeEdit[k], &QLineEdit::textChanged, this, [this, k] { emit codeGewijzigd(k); });
        connect(VerhoudingEdit[k], &QLineEdit::textChanged, this, [this, k] { emit verhoudingGewijzigd(k); });
    }
    // The total under the ratios it adds up.
    raster->addWidget(new QLabel(QStringLiteral("Totaal"), m_paneel), AantalRijen + 1, 1, Qt::AlignRight);
    TotaalEdit = controls::named<QLineEdit>(opties.totaalNaam.toLatin1().constData(), m_paneel);
    TotaalEdit->setEnabled(false);
    TotaalEdit->setFocusPolicy(Qt::NoFocus);
    TotaalEdit->setMaximumWidth(80);
    TotaalEdit->setAlignment(Qt::AlignRight);
    raster->addWidget(TotaalEdit, AantalRijen + 1, 2);
    raster->addWidget(new QLabel(QStringLiteral("+"), m_paneel), AantalRijen + 1, 3);
    midden->addWidget(m_paneel);

    // The paging buttons stay usable while browsing, outside the panel.
    auto *bladerKnoppen = new QVBoxLayout;
    const auto knop = [&](const char *naam, Qt::ArrowType pijl, const QString &tekst, std::function<void()> klik) {
        auto *b = controls::named<QToolButton>(naam, this);
        if (pijl != Qt::NoArrow)
            b->setArrowType(pijl);
        else
            b->setText(tekst);
        // Without focus policy a click leaves the focus in the edit being typed in, so no focus
        // change announces the paging; Blader emits bladeren for that.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(28, 24);
        connect(b, &QToolButton::clicked, this, std::move(klik));
        bladerKnoppen->addWidget(b);
        return b;
    };
    FirstSpeedButton = knop("FirstSpeedButton", Qt::NoArrow, QStringLiteral("|<"), [this] { Blader(1); });
    // The lambdas read m_eerste at the click, not now. Going up needs no check here: from 5 this
    // asks for -5, which Blader turns into 1.
    PageUpSpeedButton = knop("PageUpSpeedButton", Qt::NoArrow, QStringLiteral("<<"),
                             [this] { Blader(m_eerste - AantalRijen); });
    LineUpSpeedButton = knop("LineUpSpeedButton", Qt::UpArrow, {}, [this] { Blader(m_eerste - 1); });
    LineDownSpeedButton = knop("LineDownSpeedButton", Qt::DownArrow, {}, [this] { Blader(m_eerste + 1); });
    PageDownSpeedButton = knop("PageDownSpeedButton", Qt::NoArrow, QStringLiteral(">>"),
                               [this] { Blader(m_eerste + AantalRijen); });
    LastSpeedButton = knop("LastSpeedButton", Qt::NoArrow, QStringLiteral(">|"), [this] { BladerNaarLaatste(); });
    bladerKnoppen->addStretch();
    midden->addLayout(bladerKnoppen);
    midden->addStretch();
}

int RegelPagina::RijVan(const QObject *veld) const
{
    for (int k = 0; k < AantalRijen; ++k)
        if (CodeEdit[k] == veld)
            return k;
    return -1;
}

void RegelPagina::Blader(int eerste)
{
    // Must come before the assignment: until then VolgNr(rij) still gives the line a row was
    // showing, so pending input can be stored in the right line. geblaaderd follows when the new
    // number and the buttons are set, and is sent even if the number stayed the same.
    emit bladeren();
    m_eerste = std::max(1, eerste);
    for (QToolButton *b : {FirstSpeedButton, PageUpSpeedButton, LineUpSpeedButton})
        b->setEnabled(m_eerste > 1);
    emit geblaaderd();
}

void RegelPagina::BladerNaarLaatste()
{
    db::Table &r = *m_opties.regels;
    int laatste = 0;
    // Moves the table to its last record and leaves it there. That record carries the highest
    // number only because the table is in line number order.
    if (r.active() && !r.isEmpty()) {
        r.last();
        laatste = r.fieldByName(m_opties.volgNrVeld).asInteger();
    }
    // With 23 as the highest number the page starts at 23 - 9 = 14 and shows 14 to 23; with 10 or
    // less it starts at 1.
    Blader(laatste > AantalRijen ? laatste - (AantalRijen - 1) : 1);
}

bool RegelPagina::ZoekRegel(int rij) const
{
    db::Table &r = *m_opties.regels;
    return r.active() && r.locate(m_opties.volgNrVeld, VolgNr(rij));
}

void RegelPagina::AlsVulling(const std::function<void()> &vul)
{
    // The old value is put back instead of false, so a ToonRegels inside the window's own
    // AlsVulling does not end the outer filling early.
    const bool was = m_vult;
    m_vult = true;
    vul();
    m_vult = was;
}

void RegelPagina::ToonRegels(bool leeg)
{
    AlsVulling([&] {
        db::Table &r = *m_opties.regels;
        for (int k = 0; k < AantalRijen; ++k) {
            // Each row is located by number, so a missing number leaves just that row blank and
            // the later ones still fill. With leeg set the table is not touched or moved.
            if (!leeg && ZoekRegel(k)) {
                CodeEdit[k]->setText(r.fieldByName(m_opties.codeVeld).asString());
                const db::Field &v = r.fieldByName(m_opties.verhoudingVeld);
                // A null ratio shows as blank, while a stored zero shows as 0.
                VerhoudingEdit[k]->setText(v.isNull() ? QString() : VerhoudingTekst(v.asFloat()));
            } else {
                CodeEdit[k]->clear();
                VerhoudingEdit[k]->clear();
            }
        }
    });
}

void RegelPagina::Leeg(bool ookTotaal)
{
    ToonRegels(true);
    if (ookTotaal)
        TotaalEdit->clear();
}

QString RegelPagina::VerhoudingTekst(double v)
{
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 shows as 0,3.
    return QString::number(v, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> RegelPagina::LeesVerhouding(QString tekst, bool &ok)
{
    // Separates two cases that both return no value: blank text leaves ok true, unreadable text
    // makes it false. So "2," gives 2, "," alone gives nothing with ok true, and "1.234,5" becomes
    // "1.234.5" and fails.
    ok = true;
    tekst = tekst.trimmed();
    if (tekst.endsWith(QLatin1Char(',')))
        tekst.chop(1);
    if (tekst.isEmpty())
        return std::nullopt;
    const double v = QLocale::c().toDouble(tekst.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok ? std::optional(v) : std::nullopt;
}

bool RegelPagina::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const int rij = RijVan(watched);
        if (rij >= 0) {
            emit zoekGevraagd(rij);
            // Taking the event keeps the line edit from selecting the word under the mouse.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
