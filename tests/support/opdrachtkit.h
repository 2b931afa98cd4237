#pragma once
// Opening a window as the main window's command opens it: the window
// registered, its command there and available, the window made by its class
// name and shown. Call it under ASSERT_NO_FATAL_FAILURE.
//
//   ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "VerkoopOnderhoudRoutesMIClick"));

#include "bedrijffixture.h"

#include "core/hoofdvenster/vensteropdrachten.h"

#include <QPointer>

#include <gtest/gtest.h>

template<class W>
void openViaOpdracht(QPointer<W> &form, const char *opdracht)
{
    hfd::registerForm<W>();
    const hfd::CommandInfo *c = hfd::command(QString::fromLatin1(opdracht));
    ASSERT_TRUE(c);
    ASSERT_TRUE(hfd::available(*c));
    form = qobject_cast<W *>(hfd::createWindow(c->className));
    hfd::unregisterWindow(c->className);
    ASSERT_TRUE(form);
    EXPECT_EQ(W::Huidig(), form.data());
    form->show();
    BedrijfFixture::settle();
}
