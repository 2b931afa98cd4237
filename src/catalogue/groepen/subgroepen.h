#pragma once
// "Onderhoud subgroepen": the sub groups (artgpn), each under a main group
// that must exist when the sub group is saved; the main group's description
// is shown beside its code.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

#include <memory>

class QComboBox;

namespace db {
class Table;
}

class TOnderhoudArtikelgroepenForm : public hfd::Venster<TOnderhoudArtikelgroepenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudArtikelgroepenForm(QWidget *owner = nullptr);
    ~TOnderhoudArtikelgroepenForm() override;

    QComboBox *ArtikelGroepenProduktieGroepDBComboBox = nullptr;

protected:
    bool Controleer() override;
    void NaOpslaan(bool nieuw) override;
    void NaOpslaanFout() override;
    QWidget *EersteVeld() override;
    void Zoeken() override;
    bool formKeyDown(QKeyEvent *event) override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void vulHoofdgroepen();
    void hoofdgroepGetypt(const QString &tekst);

    // The window's own view of the main groups, for the description shown
    // and the list of codes.
    std::unique_ptr<db::Table> m_hoofdgroepen;
};
