#pragma once
// The layouts of the bake matrix: one A4-landscape layout over bakmtrx in
// six variants (wide or narrow, first page set or continuation, articles
// repeated or not). A page set prints a block of customer columns of the
// same rows with the same group bands, so the sheets of one matrix lie side
// by side. The first-page layouts build the table when they start.

#include "catalogue/lijsten/lijstontwerp.h"
#include "production/bakmatrix/bakmatrix.h"

#include <exception>
#include <functional>
#include <memory>

namespace db {
class Database;
class Table;
} // namespace db

namespace report {
class DatasetCursor;
class Group;
} // namespace report

class TOntwerpBakmatrixForm;

// What a variant is.
struct BakmatrixSoort {
    bool breed = true;      // customer number and both search fields above a column
    bool vervolg = false;   // a continuation set
    bool artikelen = true;  // article number and description printed
};

class BakmatrixOpmaak : public lijsten::LijstOntwerp {
public:
    ~BakmatrixOpmaak() override;

    const BakmatrixSoort Soort;
    // The customer columns the layout holds.
    int Capaciteit() const;

    void ZetTitel(const QString &titel);
    QString Titel() const { return QuickRep.title(); }

    // The first and last customer column (counted from 1 over the whole
    // matrix) of this page set.
    int EersteKolom = 1;
    int LaatsteKolom = 0;
    // The page's column headers: customer number (0 for none) and search
    // fields, one per column of the layout.
    QList<int> KolomKlantNummer;
    QStringList KolomZoekveld1;
    QStringList KolomZoekveld2;

    report::Group *ProduktiegroepGroep = nullptr;
    report::Group *ArtikelgroepGroep = nullptr;
    report::Report &BakmatrixQuickRep = QuickRep;

    // Headers and group sums: an empty text, a text that is no number and
    // a number equal to 0 print empty; anything else as it is.
    static QString NoZeroQRExprPrint(const QString &tekst);

protected:
    BakmatrixOpmaak(const BakmatrixSoort &soort, db::Table &matrix, const bool &gecomprimeerd,
                    const QList<bakmatrix::Klant> &klanten, db::Table *bedrijven);

    // Fills the page's headers from the customers of its columns.
    void VulKolommen();
    // Starts each production group on a new page.
    void NieuwePaginaPerGroep(bool aan);

    db::Table &m_matrix;
    const QList<bakmatrix::Klant> &m_klanten;

private:
    QVariant Cel(int j) const;
    std::unique_ptr<report::DatasetCursor> m_rijen;
    const bool &m_gecomprimeerd;
};

// The first page set: it holds bakmtrx exclusively as long as it exists
// (one workstation at a time prints the matrix), builds it when it starts
// and leaves it empty when it goes. Wide or narrow.
class TOntwerpBakmatrixForm : public BakmatrixOpmaak {
public:
    // Throws the engine's DbError when another workstation holds bakmtrx.
    explicit TOntwerpBakmatrixForm(db::Database &zarn, db::Table *bedrijven = nullptr);
    ~TOntwerpBakmatrixForm() override;

    std::unique_ptr<db::Table> MatrixTable;
    // The customers with a column, in column order, after the build.
    QList<bakmatrix::Klant> KlantenLijst;

    bakmatrix::Selectie Selectie;
    bool Gecomprimeerd = false;
    bool NieuwePagina = true;
    // Why the last build failed (TeveelKlanten, the engine's DbError); the
    // run was cancelled.
    std::exception_ptr BouwFout;

protected:
    TOntwerpBakmatrixForm(db::Database &zarn, bool breed, db::Table *bedrijven);
    bool VoorAfdruk() override;

private:
    db::Database &m_zarn;
};

class TOntwerpSmallBakmatrixForm : public TOntwerpBakmatrixForm {
public:
    explicit TOntwerpSmallBakmatrixForm(db::Database &zarn, db::Table *bedrijven = nullptr);
};

// A continuation page set over the first set's table and customers, which
// must outlive it. `melder` shows the capacity message (an error with an OK
// button); the layout still prints its own number of columns.
class BakmatrixVervolg : public BakmatrixOpmaak {
public:
    using Melder = std::function<void(const QString &)>;

protected:
    BakmatrixVervolg(const BakmatrixSoort &soort, TOntwerpBakmatrixForm &eerste, int laatsteKolom, int eersteKolom,
                     const QString &capaciteitMelding, const Melder &melder);
    bool VoorAfdruk() override;

private:
    TOntwerpBakmatrixForm &m_eerste;
};

inline const QString ZarnMelding50 = QStringLiteral("ZARN 5.0 dirty programming detection.");
inline const QString ZarnMelding544 = QStringLiteral("ZARN 5.4.4 dirty programming detection.");

// Wide, articles repeated: 12 columns, up to the requested end.
class TOntwerpBakvervolgmatrixForm : public BakmatrixVervolg {
public:
    static std::unique_ptr<TOntwerpBakvervolgmatrixForm> CreateVervolg(TOntwerpBakmatrixForm &owner, int eind,
                                                                       int eerste, const Melder &melder = {});
    using BakmatrixVervolg::BakmatrixVervolg;
};
// Wide, articles not repeated: 17 columns, five beyond the requested end.
class TOntwerpBakvervolgmatrix2Form : public BakmatrixVervolg {
public:
    static std::unique_ptr<TOntwerpBakvervolgmatrix2Form> CreateVervolg(TOntwerpBakmatrixForm &owner, int eind,
                                                                        int eerste, const Melder &melder = {});
    using BakmatrixVervolg::BakmatrixVervolg;
};
// Narrow, articles repeated: 18 columns, one before the requested end.
class TOntwerpSmallBakvervolgmatrixForm : public BakmatrixVervolg {
public:
    static std::unique_ptr<TOntwerpSmallBakvervolgmatrixForm> CreateVervolg(TOntwerpBakmatrixForm &owner, int eind,
                                                                            int eerste, const Melder &melder = {});
    using BakmatrixVervolg::BakmatrixVervolg;
};
// Narrow, articles not repeated: 18 columns, one before the requested end.
class TOntwerpSmallBakvervolgmatrix2Form : public BakmatrixVervolg {
public:
    static std::unique_ptr<TOntwerpSmallBakvervolgmatrix2Form> CreateVervolg(TOntwerpBakmatrixForm &owner, int eind,
                                                                             int eerste, const Melder &melder = {});
    using BakmatrixVervolg::BakmatrixVervolg;
};

namespace bakmatrix {

// How the page sets run.
struct Afdruk {
    bool breed = true;
    bool herhalen = false;       // continuation sets repeat the articles
    bool nieuwePagina = true;
    bool gecomprimeerd = false;
    bool naarScherm = false;
    QString titel;               // "Bakmatrix vanaf ... tot en met ..."
};

// The first page set and as many continuation sets as the customers need,
// each printed (or previewed) and released before the next. The first set
// builds the table; its DbError (another workstation) is passed on.
void DrukPaginasets(db::Database &zarn, const Selectie &selectie, const Afdruk &afdruk,
                    const BakmatrixVervolg::Melder &melder = {});

} // namespace bakmatrix
