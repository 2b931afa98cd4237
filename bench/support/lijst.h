#pragma once
// The plain list the report benchmarks measure against: 48 rows a page
// computed from their number, a group with a sum per page, page header and
// footer.

#include "platform/report/report.h"

#include <QString>
#include <QVariant>

#include <algorithm>

namespace bench {

constexpr int kRowsPerPage = 48;

inline QVariant kode(int i) { return i + 1; }
inline QString omschrijving(int i) { return QStringLiteral("Artikel %1").arg(i + 1); }
inline double prijs(int i) { return 1.25 + (i % 97) * 0.5; }

// Rows computed from their number.
class Rows : public report::Cursor {
public:
    explicit Rows(int n) : m_n(n) {}
    void first() override { m_i = 0; }
    void next() override { ++m_i; }
    void prior() override { m_i = std::max(0, m_i - 1); }
    bool eof() const override { return m_i >= m_n; }
    QVariant value(const QString &f) const override
    {
        if (eof())
            return {};
        if (f == QLatin1String("Kode"))
            return kode(m_i);
        if (f == QLatin1String("Omschrijving"))
            return omschrijving(m_i);
        if (f == QLatin1String("Groep"))
            return m_i / kRowsPerPage;
        if (f == QLatin1String("Prijs"))
            return prijs(m_i);
        return {};
    }
    int count() const override { return m_n; }
    int recNo() const override { return m_i + 1; }

private:
    int m_n;
    int m_i = 0;
};

// 297 mm - 2 x 10 margins - 12 header - 8 footer = 257 mm of body:
// 48 rows of 5 mm and a 6 mm group footer, one group a page.
inline void layout(report::Report &r, report::Cursor *data)
{
    using namespace report;
    r.setTitle(QStringLiteral("Overzicht artikelen"));
    r.setDataSet(data);
    r.setMargins(10, 10, 10, 10);
    Band *ph = r.addBand(BandType::PageHeader, QStringLiteral("Kop"), 12);
    ph->addLabel("t", "Overzicht artikelen", QRectF(60, 0, 80, 7))->setFontSize(14);
    ph->addSysData("d", SysData::Date, QRectF(160, 0, 30, 5));
    ph->addLine("l", QRectF(0, 10, 190, 0));
    Group *g = r.addGroup(QStringLiteral("Groep"), QStringLiteral("Groep"), 0);
    g->header()->setForceNewPage(true);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("Regel"), 5);
    d->addField("k", "Kode", QRectF(0, 0, 20, 5));
    d->addField("o", "Omschrijving", QRectF(25, 0, 80, 5));
    d->addField("p", "Prijs", QRectF(150, 0, 30, 5), "#,###0.00")->alignRight();
    Band *gf = g->addFooter(QStringLiteral("Totaal"), 6);
    gf->addSum("s", "Prijs", QRectF(150, 0, 30, 5), "#,###0.00")->alignRight();
    Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("Voet"), 8);
    pf->addSysData("p", SysData::PageNumber, QRectF(80, 2, 30, 5), "Pagina ")->alignCenter();
}

} // namespace bench
