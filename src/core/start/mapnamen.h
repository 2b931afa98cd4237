#pragma once
// The folders under the program root that every part of the program names
// alike: "Data" (the company list and one folder per company) and its
// "Default" (the template of a new company). Plain names, no files touched.

#include <QString>

namespace core {

QString dataFolder(const QString &root);     // root/Data
QString templateFolder(const QString &root); // root/Data/Default

} // namespace core
