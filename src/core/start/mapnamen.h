#pragma once
// The folders under the program root that every part of the program names
// alike: "Data" (the company list and one folder per company) and its
// "Default" (the template of a new company), and the root that an alias's
// template folder lies under; and the same places on a database server.
// Plain names, no files or servers touched.
//
// On a server (the alias "ZarnDatabase" is "postgresql:" and a libpq
// connection string) the program's data is one database, the one the alias
// names, with a schema per place: "bedrijven" the company list, "dflt" the
// template, "c<number>" each company. A place is the alias's connection
// string with the schema as its search_path; the program chooses the schema,
// so "options" in the alias itself are not used.

#include <QString>

namespace core {

QString dataFolder(const QString &root);     // root/Data
QString templateFolder(const QString &root); // root/Data/Default

// The program root of its template folder root/Data/Default, as the alias
// "ZarnDatabase" names it: the path made clean ("\\" read as "/", no trailing
// separator) less its last 13 characters, "/Data/Default" in any case.
// Empty for a path shorter than that.
QString programRootOfTemplate(const QString &templateFolder);

// Whether an alias's value names a database server rather than a folder.
bool isServerPlace(const QString &aliasValue);
// The server as the user named it: a server alias's connection string
// without the "postgresql:" in front; any other value as it stands.
QString serverOfPlace(const QString &aliasValue);
// The schemas of the company list and the template on a server.
QString companyListSchema(); // "bedrijven"
QString templateSchema();    // "dflt"
// A company number as typed, as an integer ("0012" gives "12"); empty when
// the text is no number. A company's folder and schema are named by it.
QString companyNumberName(const QString &nummerTekst);
// A company's schema: "c" and the number as an integer ("0012" gives "c12");
// empty when the text is no number.
QString companySchema(const QString &nummerTekst);
// The place of a schema in the server database that `serverAlias` names.
QString schemaPlace(const QString &serverAlias, const QString &schema);

// The template, the company list and a company as the alias "ZarnDatabase"
// (`zarnDatabase`, its value) places them: in a folder the alias's folder,
// the "Data" folder beside it and Data/<number>; on a server their schemas.
QString templatePlace(const QString &zarnDatabase);
QString companyListPlace(const QString &zarnDatabase);
QString companyPlace(const QString &zarnDatabase, const QString &nummerTekst);

} // namespace core
