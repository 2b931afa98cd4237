#pragma once
// What the two selection dialogs of the production lists share: the
// delivery dates (both tomorrow), the production groups (three blanks to
// "zzzzzzzz"), the compression and new-page boxes with the company's
// defaults, the batch, and the six checks of "&Uitvoeren" in their order.

#include "core/vensters/afdrukdialoog.h"
#include "production/baklijst/produktielijst.h"

class QLineEdit;

namespace controls {
class ChoiceBox;
class DatePair;
} // namespace controls

namespace baklijst {

inline const QString DatumVolgordeMelding = QStringLiteral(
    "De door u ingevoerde begindatum is groter dan de einddatum!\rDat kan niet! Voer alsnog de juiste begindatum in.");
inline const QString GeenGroepVanMelding =
    QStringLiteral("U heeft niet opgegeven vanaf welke produktiegroep\ru wilt afdrukken.");
inline const QString GeenGroepTotMelding =
    QStringLiteral("U heeft niet opgegeven tot en met welke produktiegroep\ru wilt afdrukken.");
inline const QString DatumVanMelding = QStringLiteral(
    "De door u opgegeven afleverdatum-vanaf is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000).");
inline const QString DatumTotMelding = QStringLiteral(
    "De door u opgegeven afleverdatum-tot-en-met is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000).");
inline const QString BatchMelding = QStringLiteral("De door u opgegeven produktie-nummer is onjuist.");

} // namespace baklijst

class TBaklijstDialoog : public TAfdrukDialoog {
    Q_OBJECT
public:
    controls::DatePair *AfleverdatumVan = nullptr;
    controls::DatePair *AfleverdatumTotEnMet = nullptr;
    QLineEdit *AfleverdatumVanEdit = nullptr;
    QLineEdit *AfleverdatumTotEnMetEdit = nullptr;
    QLineEdit *ProduktiegroepVanEdit = nullptr;
    QLineEdit *ProduktiegroepTotEnMetEdit = nullptr;
    controls::ChoiceBox *CompressieComboBox = nullptr;
    controls::ChoiceBox *NewPageComboBox = nullptr;
    QLineEdit *ProduktieNummerEdit = nullptr;

protected:
    explicit TBaklijstDialoog(const QString &caption, QWidget *owner = nullptr);

    // The rows, in the order the dialog shows them.
    void VoegDatumsEnGroepenToe();
    void VoegCompressieToe(const QString &label);
    void VoegNieuwePaginaToe(const QString &label);
    void VoegBatchToe(const QString &label, bool alleenCijfers);

    // The six checks; false (told, the focus on the field) at the first
    // that fails. A dialog's own checks come after the production groups.
    bool ControleerSelectie(const QList<InvoerControle> &naGroepen = {});
    baklijst::Selectie Selectie() const;
    // " vanaf: <van> tot en met <tot>" after the list's name in its title.
    QString Periode() const;
    static bool IsJa(const controls::ChoiceBox *box);
    // A long question over the first three columns, its field in the
    // fourth, so that the dialog stays narrow.
    void LangeVraag(QWidget *veld);

    // A database error of a run in the words the user is shown.
    static void MeldFout(const std::exception &e);
};
