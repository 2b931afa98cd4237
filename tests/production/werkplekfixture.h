#pragma once
// A production fixture (produktiefixture::Bedrijf or one built on it) on
// its company folder and on a database of the test server, for the tests
// of a second workstation: TEST_P over OpMapEnServer<Fixture>, instantiated
// with ::testing::Bool().

#include "produktiefixture.h"
#include "serverfixture.h"

// On the company folder (false) and on a database of the test server
// (true): the other workstation is a process with a connection of its own.
template<class Fixture>
class OpMapEnServer : public Fixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam()) {
            SERVERFIXTURE_SKIP_WITHOUT_SERVER();
            m_plaats = serverfixture::freshDatabase(serverfixture::testName(), &m_database);
        }
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        this->zarn.close();
        serverfixture::dropDatabase(m_database);
    }
    QString Plaats() override { return GetParam() ? m_plaats : this->map.path(); }

private:
    QString m_plaats;
    QString m_database;
};
