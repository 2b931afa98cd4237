#pragma once
// TZoekenArtikelForm ("Zoeken artikel"): the program's article picker. A
// list of the articles in description order, narrowed to the descriptions
// that begin with the typed text; choosing leaves the data module's
// ArtikelTabel on the chosen article. Every window that lets the user pick
// an article calls it the same way:
//
//   if (KiesArtikel(this, artikelzoeken::Beperking::AlleenArtikelen)) {
//       const int kode = HoofdDataModule->ArtikelTabel->fieldByName("Kode").asInteger();
//       ...
//   }
//
// KiesArtikel opens ArtikelTabel when it is closed; while the window is
// shown it is controls::formVariable<TZoekenArtikelForm>. Without a choice
// ("&Afsluiten", or an empty list) it gives false and ArtikelTabel stays
// where it was; a caller that does not look at the result simply takes
// ArtikelTabel's current article.

#include "catalogue/artikelen/zoekregels.h"
#include "catalogue/zoekkeuze.h"
#include "catalogue/zoeklijst.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DBGrid;
class DBNavigator;
} // namespace controls
namespace db {
class DataSource;
class Table;
} // namespace db

// Shows the article search modally over `eigenaar`, restricted as asked;
// true when the user chose an article (ArtikelTabel stands on it).
bool KiesArtikel(QWidget *eigenaar, artikelzoeken::Beperking beperking = artikelzoeken::Beperking::Geen);

// The list of both article searches: their component names, "&Afsluiten",
// and whole rows with the indicator; `kiesTekst` and the columns differ.
zoekkeuze::LijstOpties ArtikelLijstOpties(const QString &kiesTekst, const QList<controls::GridColumn> &kolommen);

class TZoekenArtikelForm : public TZoekLijstForm {
    Q_OBJECT
public:
    explicit TZoekenArtikelForm(QWidget *owner = nullptr);
    ~TZoekenArtikelForm() override;

    // Set by the caller between creating and showing (at most one of them).
    bool AlleenSorteringen = false;
    bool AlleenArtikelen = false;

    QLabel *ArtikelOmschrijvingLabel = nullptr;
    QLineEdit *ArtikelOmschrijvingEdit = nullptr;
    controls::DBNavigator *ArtikelDBNavigator = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    controls::DBGrid *ArtikelDBGrid = nullptr;
    // The window's own list on art.DB, in description order.
    db::Table *ArtikelQuery = nullptr;
    db::DataSource *ArtikelQueryDS = nullptr;

    // Narrows the list to the typed text and the restriction.
    void ArtikelOmschrijvingEditChange();

protected:
    // ArtikelTabel goes to the list's current article.
    bool Kies() override;
    void Activeer() override;

private:
    artikelzoeken::Beperking beperking() const;
};
