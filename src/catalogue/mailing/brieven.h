#pragma once
// The company's letters folder, kept from the program:
//  - TOnderhoudBrievenForm ("Onderhoud brieven") lists the folder's files and
//    opens, deletes or creates a letter; the user may move to another folder;
//  - TMakeNewLetterForm ("Maak een nieuwe brief"), opened by it, copies the
//    model letter to a new name, never over an existing file.
// The rules are in brievenregels.h.

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TOnderhoudBrievenForm : public hfd::Venster<TOnderhoudBrievenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOnderhoudBrievenForm(QWidget *owner = nullptr);

    // The folder the lists show; empty when the letters folder does not exist.
    QString Map() const { return m_map; }
    // Moves the folder list to another folder; the file list follows.
    void ZetMap(const QString &map);

    void NieuwBitBtnClick();
    void WijzigenBitBtnClick();
    void VerwijderenBitBtnClick();

private:
    void leesBestanden();
    // The selected file's path; empty without a selection.
    QString gekozenBrief() const;

    QString m_map;
    QListWidget *m_mappen = nullptr;
    QListWidget *m_bestanden = nullptr;
};

class TMakeNewLetterForm : public controls::Form {
    Q_OBJECT
public:
    explicit TMakeNewLetterForm(QWidget *owner = nullptr);

    void MaakDeBriefBitBtnClick();
    void AnnulerenBitBtnClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;

private:
    QLineEdit *m_model = nullptr;
    QLineEdit *m_nieuw = nullptr;
};
