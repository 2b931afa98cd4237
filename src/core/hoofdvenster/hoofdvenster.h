#pragma once
// THoofdForm: the main window. Its menu opens every window of the program,
// six shortcut buttons run the daily work, each activation asks for the
// company, and closing it closes the databases and ends the program.
//
// Start-up creates it after the data module:
//   HoofdForm = new THoofdForm;          // the constructor sets HoofdForm too
//   HoofdForm->ProgrammaMap = root;
//   HoofdForm->showMaximized();          // the first showing asks for the company
//   app.exec();                          // closing the window ends the loop
//   delete HoofdForm;                    // not freed by itself: see closeEvent

#include "core/hoofdvenster/opdrachtenlijst.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/settings/settings.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QWindow;
class TColorBtn;
class TVersionInfo;

namespace hfd {

// What the main window asks of the machine. A test sets its own values.
struct Environment {
    int screenWidth = 0;   // 0: the primary screen's width
    QString executable;    // empty: this program; gives the version
    static Environment &current();
    int effectiveScreenWidth() const;
    QString effectiveExecutable() const;
};

// The captions of the main window.
QString startCaption(const QString &version);
QString activationCaption(const QString &version, int number, const QString &name);
QString keyCaption(const QString &version, const QString &edition, int number, const QString &name);

} // namespace hfd

class THoofdForm : public QMainWindow {
    Q_OBJECT
public:
    explicit THoofdForm(QWidget *parent = nullptr);
    ~THoofdForm() override;

    // The registry store on "Software\velquist\zarn5": the printer and tray
    // per document kind that every report reads.
    std::unique_ptr<settings::RegIniFile> RegIni;
    // The program root, set by start-up right after creating the window, for
    // the main window's own help file. Other windows ask BepaalProgrammaMap().
    QString ProgrammaMap;

    QString editionKind() const { return m_edition; }

    // Enables the menus "&Algemeen", "&Verkoop" and "&Mailing"; company
    // selection calls it after a choice.
    void MenuItemsEnable();

    // The main window's own commands.
    void HoofdmenuConfiguratieschermMIClick();
    void HoofdmenuPrinterinstellingenMIClick();
    void HoofdfunctiesAfsluitenMIClick();
    void Helpfunctietoetsen1Click();
    void HoofdfunctiesSelecteerbedrijfMIClick();
    void OphalenZarn5tabellen1Click();
    void Inhoudsopgave1Click();

    // The commands that open a window of another unit.
#define HFD_DECLARE_COMMAND(method, cls, how) void method();
    HFD_COMMANDS(HFD_DECLARE_COMMAND)
#undef HFD_DECLARE_COMMAND

    // Runs a command of opdrachtenlijst.h by its method name.
    void runCommand(const QString &method);

    // Event handlers.
    void FormActivate();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void QZImageClick();

    // The six shortcut buttons and their labels, top to bottom.
    QList<TColorBtn *> shortcutButtons() const { return m_buttons; }
    QList<QLabel *> shortcutLabels() const { return m_labels; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The menu command of a shortcut row (0 = top).
    static QString shortcutMethod(int row);
    void buildMenu();
    // The menu "Extra" with the commands no other item offers (Zarn.ini,
    // "Menu", "AlleOpdrachten").
    void buildExtraMenu();
    void compactLayout();
    void updateCommandStates();
    void openCommon(const QString &className);
    void openPlain(const QString &className);
    void openModeless(const QString &className);
    void selectCompany();
    void showHelp(int context);
    void hoverButton(TColorBtn *button);
    void hoverBackground();
    void focusWindowChanged(QWindow *window);
    void closeDataModule();

    QAction *addItem(QMenu *menu, const QString &caption, const QString &method);

    QString m_version;
    QString m_edition;
    TVersionInfo *VersionInfo1 = nullptr;
    QWidget *m_client = nullptr;
    QLabel *QZImage = nullptr;
    QFrame *m_navyLine = nullptr;
    QList<QLabel *> m_helpdeskLabels;
    TColorBtn *ColorBtn5 = nullptr;
    TColorBtn *ColorBtn6 = nullptr;
    QList<TColorBtn *> m_buttons;
    QList<QLabel *> m_labels;
    QList<QFrame *> m_lines;
    QLabel *BedrijfNaamLabel = nullptr;
    QList<QAction *> m_commandItems;
    QMenu *m_algemeenMenu = nullptr;
    QMenu *m_verkoopMenu = nullptr;
    QMenu *m_mailingMenu = nullptr;

    // Company selection opens on the first showing and when the user comes
    // back from a modeless window of the program, never after a modal one.
    enum class CameFrom { Nothing, Modal, Modeless };
    CameFrom m_cameFrom = CameFrom::Nothing;
    bool m_shownOnce = false;
    bool m_selecting = false;
    bool m_selectionQueued = false;
    int m_modalDepth = 0;
    bool m_closed = false;
    QPointer<QWindow> m_ownWindow;
};

extern THoofdForm *HoofdForm;
