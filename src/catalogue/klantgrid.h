#pragma once
// The customer-grid base lives in catalogue/klantgrid/ with its dialogs;
// this name stays until the windows of the orders include it from there.
#include "catalogue/klantgrid/klantgrid.h"
