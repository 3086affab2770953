#pragma once
// The project and scheme that every command works in. Neither is chosen in
// the module: the file `workdir` in the install folder names the project folder
// (its blanks written as '$'), and the file `project` in the project folder
// names the current scheme. Both are read afresh each time a path is needed.

#include "mfc/cstring.h"

// Project folder: the first word of `workdir` with every '$' turned into a
// blank; empty after a failed read.
extern CString g_ProjectFolder;
// Current scheme: the first word of `project`.
extern CString g_SchemeName;

// Opens a text file and reads its first blank-delimited word (empty when it
// has none); false, leaving `word` as it was, when it cannot be opened.
bool ReadWordOfFile(const CString& path, CString& word);

// Replaces every '$' of g_ProjectFolder by a blank.
void DollarToSpaceInProjectPath();

// The scheme that `<projectFolder>\project` names: its first word, in
// `scheme` (empty when it has none). False, leaving both as they were, when
// the file cannot be opened. The modules read the scheme so, and a scheme
// whose name has a blank ("方案 1") reads as another ("方案"): when the line
// that word begins (less the blanks at its end) holds more than the word and
// is itself the name of a scheme database of the project
// (`<projectFolder>\data\<line>.mdb`, as a navigator that let such a scheme
// be chosen wrote it), `chosen` is that line; otherwise it is empty. A line
// with more words that names no scheme database (a note after the name)
// leaves the first word the scheme, as ever.
bool ReadProjectScheme(const CString& projectFolder, CString& scheme, CString& chosen);

// Whether `name`, written to `project`, reads back as itself: it is not
// empty and holds no blank (space, tab, line end).
bool SchemeNameReadsBack(const CString& name);

// The first word of `name`: the scheme the modules read for it.
CString SchemeNameAsRead(const CString& name);

// What is said of a `project` file whose line is the scheme `chosen` with a
// blank in its name: the file, the line, the scheme its first word would
// have made a module work on, `outcome` (what the module does instead), and
// what to do.
CString SchemeWithBlankMessage(const CString& projectFolder, const CString& chosen, const char* outcome);

// Whether a command may work on `projectFolder` (the folder `workdir` names)
// from the folder the program runs in. Not when that folder is a project of
// its own (it holds `project` and `data`) and `projectFolder` is another one,
// compared as the file system finds them (a link or another spelling of the
// same folder is that folder): then a message box names both
// ("当前文件夹<here>是另一个项目，不是workdir指定的项目<project>：..."), a
// script run ends with that message, and the result is false, so that the
// command stops before it writes anything.
bool WorkingFolderAllowsProject(const CString& projectFolder);

// Reads the project folder from "<install>\workdir" and the scheme name from
// "<project>\project". Returns 1 when both were read. Otherwise 0 after a
// message box: "您还没有设定项目名称!" when `workdir` is missing or names no
// folder (the project folder is then empty), the message of
// WorkingFolderAllowsProject when the program runs in another project (the
// project folder is then empty too), "您还没有指定设计方案名称!" when
// `project` cannot be opened or names no scheme, and SchemeWithBlankMessage
// when its line is a scheme whose name has a blank (a script run ends with
// that message): in these the project folder stays set and the scheme name
// keeps its previous value, so that no command works on another scheme than
// the one chosen.
int ReadProjectAndScheme();

// Paths built from the state.
// "<project>\data\<scheme>.mdb"
CString SchemeDatabasePath();
// "<project>\data\<name>.<scheme>" (result and work files)
CString ResultFilePath(const char* name);
// "<project>\data\jishucanshu.dat"
CString TechParamsFilePath();
