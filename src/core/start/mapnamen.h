#pragma once
// The folders under the program root that every part of the program names
// alike: "Data" (the company list and one folder per company) and its
// "Default" (the template of a new company), and the root that an alias's
// template folder lies under. Plain names, no files touched.

#include <QString>

namespace core {

QString dataFolder(const QString &root);     // root/Data
QString templateFolder(const QString &root); // root/Data/Default

// The program root of its template folder root/Data/Default, as the alias
// "ZarnDatabase" names it: the path made clean ("\\" read as "/", no trailing
// separator) less its last 13 characters, "/Data/Default" in any case.
// Empty for a path shorter than that.
QString programRootOfTemplate(const QString &templateFolder);

} // namespace core
