/*
 * Shows a modal message with an icon and a choice of Yes, No, OK and Cancel buttons. Execute()
 * builds a new form for each showing, and the form's constructor sizes it from the owner's message
 * lines. Dialog type, buttons and default button are set after that and are read only when the
 * form is shown, when FormShow() places the buttons and picks icon and title. Each button ends the
 * showing through dlg::done with its own result.
 */
#include "platform/controls/messagedialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

TMessageDialog::TMessageDialog(QObject *owner) : QObject(owner) {}

void TMessageDialog::setUserMessage(const QStringList *lines)
{
    // A null pointer gives one empty line, not an empty list, so FormCreate still counts one line.
    if (lines)
        m_lines = *lines;
    else
        m_lines = QStringList{QString()};
}

bool TMessageDialog::Execute()
{
    // Set beforehand, so an exception on the way leaves Cancel and not the answer of an earlier
    // showing.
    ModalResult = dlg::mrCancel;
    QWidget *over = qobject_cast<QWidget *>(parent());
    // An owner that is no widget gives a form without a parent. The form deletes itself on
    // closing, so a QPointer tells whether it still exists afterwards.
    QPointer<TMessageDlgForm> form = new TMessageDlgForm(this, over ? over->window() : nullptr);
    form->setDialogType(DialogType);
    form->setButtons(Buttons);
    form->setDefaultButton(DefaultButton);
    form->memo()->clear();
    form->memo()->setPlainText(m_lines.join(QLatin1Char('\n')));
    // Its destructor also runs when execModal throws, and skips a form that closing has already
    // freed.
    struct Release {
        QPointer<TMessageDlgForm> &f;
        ~Release()
        {
            if (f)
                f->deleteLater();
        }
    } release{form};
    ModalResult = dlg::execModal(form);
    // Only OK gives true: Yes, No and Cancel all give false, so a caller offering those must read
    // ModalResult.
    return ModalResult == dlg::mrOk;
}

namespace {
const int kButtonWidth = 75;
const int kButtonPitch = 81;

QPixmap iconPixmap(char kind)
{
    QPixmap pm(36, 44);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 6, 32, 32);
    switch (kind) {
    case 'x':  // error: white cross on a red disc
        p.setBrush(QColor(200, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(disc);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 15), QPointF(25, 29));
        p.drawLine(QPointF(25, 15), QPointF(11, 29));
        break;
    case '!': {  // warning: black exclamation mark on a yellow triangle
        QPainterPath tri;
        tri.moveTo(18, 5);
        tri.lineTo(34, 38);
        tri.lineTo(2, 38);
        tri.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 220, 0));
        p.drawPath(tri);
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 15), QPointF(18, 27));
        p.drawPoint(QPointF(18, 33));
        break;
    }
    default:  // information: white "i" on a blue disc
        p.setBrush(QColor(0, 70, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(disc);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(18, 14));
        p.drawLine(QPointF(18, 20), QPointF(18, 31));
        break;
    }
    return pm;
}

QLabel *makeIcon(QWidget *parent, const char *name, char kind)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(iconPixmap(kind));
    l->setGeometry(20, 10, 36, 44);
    l->hide();
    return l;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QDialog *form, int result)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // The x of 0 is provisional: FormShow moves the button sideways and keeps its y.
    b->setGeometry(0, 2, kButtonWidth, 25);
    b->hide();
    QObject::connect(b, &QPushButton::clicked, form, [form, result] { dlg::done(form, result); });
    return b;
}
} // namespace

TMessageDlgForm::TMessageDlgForm(QObject *owner, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MessageDlgForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    resize(369, 101);

    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("TopPanel"));
    m_top->setGeometry(0, 0, 369, 66);
    m_kruis = makeIcon(m_top, "KruisIcon", 'x');
    m_uitroep = makeIcon(m_top, "UitroepIcon", '!');
    m_info = makeIcon(m_top, "InfoIcon", 'i');
    m_memo = new QPlainTextEdit(m_top);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setGeometry(80, 18, 276, 43);
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setFocusPolicy(Qt::NoFocus);  // the focus always rests on a button
    m_memo->viewport()->setCursor(Qt::ArrowCursor);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette mp = m_memo->palette();
    mp.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_memo->setPalette(mp);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("BottomPanel"));
    m_bottom->setGeometry(0, 66, 369, 35);
    m_yes = makeButton(m_bottom, "YesButton", QStringLiteral("&Ja"), this, dlg::mrYes);
    m_no = makeButton(m_bottom, "NoButton", QStringLiteral("&Nee"), this, dlg::mrNo);
    m_ok = makeButton(m_bottom, "OKButton", QStringLiteral("O&K"), this, dlg::mrOk);
    m_cancel = makeButton(m_bottom, "CancelButton", QStringLiteral("Annuleer"), this, dlg::mrCancel);

    // Has to come last, since it measures and resizes the panels, the memo and the icon created
    // above.
    FormCreate(owner);
}

// Sizes the window to the message: the memo grows to the lines (five at
// most) and the window to the memo.
void TMessageDlgForm::FormCreate(QObject *owner)
{
    setWindowTitle(QStringLiteral("Informatie"));
    m_buttons = mbCancel;
    m_default = mbCancel;
    m_type = mtInformation;

    const int border = frameGeometry().height() - height();
    // Used when the owner is no TMessageDialog: room for five lines.
    int n = 5;
    if (auto *md = qobject_cast<TMessageDialog *>(owner))
        n = int(md->UserMessage().size());
    n = qMin(n, 5);
    const int h = qAbs(m_memo->font().pixelSize() > 0 ? m_memo->font().pixelSize() : m_memo->fontMetrics().height());
    // One line more than the message has. At a font of 11 pixels, two lines need 33 and the memo
    // keeps its 43; five lines need 66, so top becomes 18 + 66 + 20 = 104 and the window 104 + 35
    // = 139 high.
    if (h * (n + 1) > m_memo->height())
        m_memo->resize(m_memo->width(), h * (n + 1));
    int top = m_memo->y() + m_memo->height() + 20;
    if (m_info->y() + m_info->height() > top)
        top = m_info->y() + m_info->height() + 20;
    m_top->resize(m_top->width(), top);
    const int bottomHeight = m_bottom->height();
    m_bottom->move(0, m_top->y() + top);
    // The client takes the outer height less the border.
    const int outer = m_top->y() + top + bottomHeight + border;
    // The border added to outer is taken off again, so the client height is top plus bottomHeight
    // whatever the frame measures.
    setFixedSize(width(), outer - border);
}

void TMessageDlgForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Places the shown buttons in one row centred on half the outer width and
// shows the icon and caption of the dialog kind.
void TMessageDlgForm::FormShow()
{
    const struct {
        QPushButton *button;
        TMsgDlgBtn kind;
    } order[] = {{m_yes, mbYes}, {m_no, mbNo}, {m_ok, mbOK}, {m_cancel, mbCancel}};
    int k = 0;
    for (const auto &o : order)
        if (m_buttons & o.kind)
            ++k;
    const int half = frameGeometry().width() / 2;
    // An odd count puts the middle button on the centre, 37 being half its width; an even count
    // puts the centre in the 6 pixel gap between two buttons. With half at 184, one button starts
    // at 147, two start at 106 and 187, and three start at 66, 147 and 228.
    int x = k % 2 ? half - (k / 2) * kButtonPitch - 37 : half - (k / 2) * kButtonPitch + 3;
    QPushButton *def = nullptr;
    for (const auto &o : order) {
        if (!(m_buttons & o.kind)) {
            o.button->hide();
            continue;
        }
        o.button->move(x, o.button->y());
        o.button->show();
        x += kButtonPitch;
        // A default button that is not among the shown ones leaves def null, and then neither tab
        // order nor focus is set here.
        if (o.kind == m_default) {
            o.button->setDefault(true);
            def = o.button;
        } else {
            o.button->setDefault(false);
        }
    }
    if (def) {
        // Tab order 0: the default button comes first and has the focus.
        QWidget *first = def;
        for (const auto &o : order)
            if (o.button != def && o.button->isVisible()) {
                // Chains each shown button behind the previous one. With Yes, No and Cancel and No
                // as default, the order becomes No, Yes, Cancel.
                setTabOrder(first, o.button);
                first = o.button;
            }
        def->setFocus(Qt::TabFocusReason);
    }

    // All three are hidden first, so a second showing with another type does not leave two icons
    // on top of each other.
    m_kruis->hide();
    m_uitroep->hide();
    m_info->hide();
    switch (m_type) {
    case dlg::MsgType::Warning:
        m_uitroep->show();
        setWindowTitle(QStringLiteral("Waarschuwing"));
        break;
    case dlg::MsgType::Error:
        m_kruis->show();
        setWindowTitle(QStringLiteral("Fout"));
        break;
    case dlg::MsgType::Information:
        m_info->show();
        setWindowTitle(QStringLiteral("Informatie"));
        break;
    case dlg::MsgType::Confirmation:
        m_info->show();
        setWindowTitle(QStringLiteral("Bevestiging"));
        break;
    // No icon, and the title stays as it was, "Informatie" from FormCreate unless changed since.
    case dlg::MsgType::Custom:
        break;
    }
}

void TMessageDlgForm::keyPressEvent(QKeyEvent *event)
{
    // Esc answers Cancel only when that button is shown.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancel->isVisible())
            m_cancel->click();
        // Accepted even without a Cancel button; otherwise QDialog would reject the dialog on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageDlgForm::reject()
{
    // QDialog also comes here when the window is closed from its title bar. Without an answer so
    // far that counts as Cancel; once a result is set, the plain QDialog path runs, so Cancel is
    // not put over the chosen answer here.
    if (dlg::modalResultOf(this) == dlg::mrNone)
        dlg::done(this, dlg::mrCancel);
    else
        QDialog::reject();
}
