#pragma once
// TZoekenArtikelOpTekstForm ("Zoeken artikel op tekst"): the articles whose
// description holds every one of up to five typed words, in any order and
// any case, listed by number. Choosing leaves the data module's ArtikelTabel
// on the chosen article, as the article search does:
//
//   if (ZoekArtikelOpTekst(this)) ... ArtikelTabel stands on the choice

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
class Query;
} // namespace db

// Shows the word search modally over `eigenaar`; true when the user chose
// an article (ArtikelTabel stands on it).
bool ZoekArtikelOpTekst(QWidget *eigenaar);

class TZoekenArtikelOpTekstForm : public TZoekLijstForm {
    Q_OBJECT
public:
    explicit TZoekenArtikelOpTekstForm(QWidget *owner = nullptr);
    ~TZoekenArtikelOpTekstForm() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *OmschrijvingZoekveldEdit = nullptr;
    QPushButton *StartBitBtn = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    controls::DBNavigator *ArtikelDBNavigator = nullptr;
    controls::DBGrid *ArtikelDBGrid = nullptr;
    db::Query *ArtikelQuery = nullptr;
    db::DataSource *ArtikelQueryDS = nullptr;

    // Searches on the words of the text (five at most: with more it says
    // so and searches on the first four).
    void StartBitBtnClick();

protected:
    // ArtikelTabel goes to the list's current article.
    bool Kies() override;
    void Activeer() override;
    // Enter chooses from the list and searches anywhere else.
    bool formKeyDown(QKeyEvent *event) override;
};
