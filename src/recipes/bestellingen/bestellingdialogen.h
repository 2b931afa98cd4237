#pragma once
// The small dialogs of a purchase order: its general data when it is made
// (TBestAlgForm), a change of its dates (TWijzigenDatumForm) and of its
// reference and text (TWijzigenReferentieTextForm). Their date fields are
// dd-mm-yy; entering one opens the date picker on the field's date (today
// when the field holds none) and puts the picker's date back, after which the
// focus goes to OK. The caller reads the fields after the dialog closed.

#include "platform/controls/form.h"

#include <QDate>

class QLineEdit;
class QPushButton;

namespace bestelling {
// A date as the dd-mm-yy fields show it, and read back (two-digit years by the
// format layer's rule); an invalid date for a text that is no date.
QString DatumTekst(const QDate &datum);
QDate LeesDatum(const QString &tekst);
} // namespace bestelling

// What the three dialogs share: the date fields and the OK button.
class TBestellingDialoog : public controls::Form {
    Q_OBJECT
public:
    QPushButton *OKBitBtn = nullptr;

protected:
    explicit TBestellingDialoog(QWidget *owner);
    QLineEdit *MaakDatumVeld(const char *naam);
    // Its size: what the layout asks, and room for the caption.
    void PasBreedteAan();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kiesDatum(QLineEdit *veld);
    QList<QLineEdit *> m_datumVelden;
    bool m_kiezend = false;
};

class TBestAlgForm : public TBestellingDialoog {
    Q_OBJECT
public:
    // The order date and delivery date the caller prepared; the proposed
    // order number is read from the company's order tables.
    TBestAlgForm(QWidget *owner = nullptr, const QDate &bestelDatum = {}, const QDate &leverDatum = {});

    QLineEdit *BestDatEdit = nullptr;
    QLineEdit *LevDatEdit = nullptr;
    QLineEdit *OrderNrEdit = nullptr;
    QLineEdit *OrderRefEdit = nullptr;
    QLineEdit *AanvTEdit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

class TWijzigenDatumForm : public TBestellingDialoog {
    Q_OBJECT
public:
    explicit TWijzigenDatumForm(QWidget *owner = nullptr);

    QLineEdit *WBestDatEdit = nullptr;
    QLineEdit *WLevDatEdit = nullptr;
};

class TWijzigenReferentieTextForm : public TBestellingDialoog {
    Q_OBJECT
public:
    explicit TWijzigenReferentieTextForm(QWidget *owner = nullptr);

    QLineEdit *RefEdit = nullptr;
    QLineEdit *OmsEdit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
