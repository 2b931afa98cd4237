#pragma once
// Everything a user of the table engine needs.

#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
