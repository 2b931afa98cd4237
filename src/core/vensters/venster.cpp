#include "core/vensters/venster.h"

namespace hfd {

namespace {

// Filled while the program's statics are made, before main().
QList<Declaration> &lijst()
{
    static QList<Declaration> d;
    return d;
}

} // namespace

void declareForm(const QMetaObject *meta, WindowFactory factory)
{
    lijst().append(Declaration{meta, std::move(factory)});
}

const QList<Declaration> &declarations() { return lijst(); }

QList<const QMetaObject *> declaredForms()
{
    QList<const QMetaObject *> out;
    for (const Declaration &d : lijst())
        out.append(d.meta);
    return out;
}

} // namespace hfd
