/*
 * Reads the version of an executable, at first the running program, and shows it in two to four
 * parts in a label or in the caption of the owner's window. The version is read when the file name
 * is set and kept, and texts are built from that copy. A new file name refreshes the linked label
 * at once; the caption changes only through setAddToCaptionMode.
 */
#include "platform/controls/versioninfo.h"

#include <QCoreApplication>
#include <QWidget>

TVersionInfo::TVersionInfo(QObject *owner) : QObject(owner)
{
    setFileName(QCoreApplication::applicationFilePath());
}

void TVersionInfo::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    m_version = fileName.isEmpty() ? controls::FileVersion{0, 0, 0, 0} : controls::fileVersion(fileName);
    if (m_label)
        m_label->setText(VersionText(m_labelMode));
}

QString TVersionInfo::VersionText(AddToCaptionModes mode) const
{
    int parts = 0;
    switch (mode) {
    case acmNone: return QString();
    case acmVersion: parts = 2; break;
    case acmRelease: parts = 3; break;
    case acmBuild: parts = 4; break;
    }
    QStringList out;
    for (int i = 0; i < parts; ++i)
        out << QString::number(m_version[i]);
    return out.join(QLatin1Char('.'));
}

QWidget *TVersionInfo::ownerForm() const
{
    auto *w = qobject_cast<QWidget *>(parent());
    return w ? w->window() : nullptr;
}

void TVersionInfo::setAddToCaptionMode(AddToCaptionModes mode)
{
    m_captionMode = mode;
    QWidget *form = ownerForm();
    if (!form)
        return;
    QString caption = form->windowTitle();
    const QString build = VersionText(acmBuild);
    const qsizetype at = caption.indexOf(build);
    if (at >= 0) {
        caption.truncate(at);
        if (mode != acmNone)
            caption += VersionText(mode) + QLatin1Char(')');
    } else if (mode != acmNone) {
        caption += QLatin1Char('(') + VersionText(mode) + QLatin1Char(')');
    }
    form->setWindowTitle(caption);
}

void TVersionInfo::setVersionLabelMode(AddToCaptionModes mode)
{
    m_labelMode = mode;
    if (QLabel *l = VersionLabel())
        l->setText(VersionText(mode));
}

QLabel *TVersionInfo::VersionLabel()
{
    // The link holds only while the owning form still has that component.
    if (m_label) {
        // QPointer already turns null when the label is deleted. This lookup also drops a label
        // that lives on but is no longer what the form finds under the name it had when linked.
        // Without an owner form the link is kept.
        QWidget *form = ownerForm();
        if (form && form->findChild<QLabel *>(m_labelName) != m_label)
            m_label = nullptr;
    }
    return m_label;
}

void TVersionInfo::setVersionLabel(QLabel *label)
{
    m_label = label;
    m_labelName = label ? label->objectName() : QString();
    if (label)
        label->setText(VersionText(m_labelMode));
}
