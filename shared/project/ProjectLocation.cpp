/*
 * Works out which project folder and scheme every command uses, and builds the scheme's file paths
 * from them. ReadProjectAndScheme takes the first word of the install folder's `workdir` file as
 * the project folder, turning each '$' into a blank. It then refuses to go on when the program
 * runs inside a different project, and takes the scheme from the first line of the project's
 * `project` file. The two globals it sets are the shared state that SchemeDatabasePath,
 * ResultFilePath and TechParamsFilePath join into paths, so those paths only mean something after
 * a call that returned 1.
 */
#include "project/ProjectLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arx/edcmdline.h"
#include "crt/paths.h"
#include "crt/textfile.h"
#include "mfc/app.h"
#include "project/ModulePath.h"

CString g_ProjectFolder;
CString g_SchemeName;

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first blank-delimited word of a text file (empty when it has none).
CString ReadFirstWord(FILE* file) {
  int c = std::fgetc(file);
  while (c != EOF && IsBlank(c)) c = std::fgetc(file);
  std::string word;
  // Leading blanks were skipped above, so the word runs from its first non-blank character to the
  // next blank or the end of the file.
  while (c != EOF && !IsBlank(c)) {
    word += static_cast<char>(c);
    c = std::fgetc(file);
  }
  return CString(word);
}

}  // namespace

bool WorkingFolderAllowsProject(const CString& projectFolder) {
  // A null buffer with size 0 makes getcwd allocate a buffer of the needed size, which is freed
  // once it has been copied into `working`.
  char* here = getcwd(nullptr, 0);
  if (!here) return true;  // no folder to compare with
  const std::string working = here;
  std::free(here);
  struct stat st;
  // A folder counts as a project only when it holds a regular file `project` and a directory
  // `data`.
  const bool isProject =
      stat(platform::resolvePath(working + "/project").c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      stat(platform::resolvePath(working + "/data").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!isProject || platform::samePath(working, projectFolder.GetString())) return true;
  CString text;
  text.Format("当前文件夹%s是另一个项目，不是workdir指定的项目%s：命令停止，没有写任何文件。"
              "请在%s中运行，或让workdir指定当前文件夹。",
              working.c_str(), projectFolder.GetString(), projectFolder.GetString());
  AfxMessageBox(text);
  // In a script run the run is also ended, with "<command> stopped: " before the message when a
  // command is active.
  if (platform::scriptRunning()) {
    const std::string command = platform::activeCommandName();
    platform::endRunWithError((command.empty() ? std::string() : command + " stopped: ") + text.GetString());
  }
  return false;
}

bool ReadWordOfFile(const CString& path, CString& word) {
  FILE* file = platform::openFile(path, "r");
  if (!file) return false;
  word = ReadFirstWord(file);
  std::fclose(file);
  return true;
}

void DollarToSpaceInProjectPath() { g_ProjectFolder.Replace('$', ' '); }

bool ReadProjectScheme(const CString& projectFolder, CString& scheme, CString& chosen) {
  FILE* file = platform::openFile(projectFolder + "\\project", "r");
  if (!file) return false;
  // The first word, and the rest of the line it begins.
  std::string text;
  // Reads at most 65536 characters of the first line, skipping the blanks before its first word.
  for (int c = std::fgetc(file); c != EOF && text.size() < 65536; c = std::fgetc(file)) {
    if (text.empty() && IsBlank(c)) continue;
    if (c == '\n' || c == '\r') break;
    text += static_cast<char>(c);
  }
  std::fclose(file);
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
  scheme = SchemeNameAsRead(CString(text));
  chosen.Empty();
  // When the trimmed line is exactly its first word, the name has no inner blank and `chosen`
  // stays empty. For "方案 1", `scheme` is "方案" and the longer line goes on to the database check.
  if (text.size() == static_cast<size_t>(scheme.GetLength())) return true;
  const CString database = projectFolder + "\\data\\" + CString(text) + ".mdb";
  struct stat st;
  // The line becomes `chosen` only when `data\<line>.mdb` exists as a regular file, so a note
  // after the name leaves `chosen` empty.
  if (stat(platform::resolvePath(database.GetString()).c_str(), &st) == 0 && S_ISREG(st.st_mode)) chosen = text;
  return true;
}

bool SchemeNameReadsBack(const CString& name) { return !name.IsEmpty() && SchemeNameAsRead(name) == name; }

CString SchemeNameAsRead(const CString& name) {
  const std::string text = name.GetString();
  size_t start = 0;
  while (start < text.size() && IsBlank(static_cast<unsigned char>(text[start]))) ++start;
  size_t end = start;
  while (end < text.size() && !IsBlank(static_cast<unsigned char>(text[end]))) ++end;
  return CString(text.substr(start, end - start));
}

CString SchemeWithBlankMessage(const CString& projectFolder, const CString& chosen, const char* outcome) {
  CString text;
  text.Format("项目文件%s\\project所选的方案\"%s\"名字中有空白, 而各模块只读它的第一个词, 会在方案\"%s\"上工作: "
              "%s。请把方案数据库%s.mdb改名为不含空白的名字, 再在方案树中选择它。",
              projectFolder.GetString(), chosen.GetString(), SchemeNameAsRead(chosen).GetString(), outcome,
              chosen.GetString());
  return text;
}

int ReadProjectAndScheme() {
  CString workdir;
  workdir.Format("%s\\workdir", InstallFolder().GetString());
  CString folder;
  // A `workdir` that opens but holds only blanks is treated the same as a missing one.
  if (!ReadWordOfFile(workdir, folder) || folder.IsEmpty()) {
    AfxMessageBox("您还没有设定项目名称!");
    g_ProjectFolder.Empty();
    return 0;
  }
  g_ProjectFolder = folder;
  DollarToSpaceInProjectPath();
  if (!WorkingFolderAllowsProject(g_ProjectFolder)) {
    g_ProjectFolder.Empty();
    return 0;
  }

  CString scheme, chosen;
  if (!ReadProjectScheme(g_ProjectFolder, scheme, chosen) || scheme.IsEmpty()) {
    AfxMessageBox("您还没有指定设计方案名称!");
    return 0;
  }
  if (!chosen.IsEmpty()) {
    // The scheme chosen is not the one its first word names: nothing is
    // worked on rather than another scheme.
    const CString text = SchemeWithBlankMessage(g_ProjectFolder, chosen, "命令停止, 没有写任何文件");
    AfxMessageBox(text);
    if (platform::scriptRunning()) {
      const std::string command = platform::activeCommandName();
      platform::endRunWithError((command.empty() ? std::string() : command + " stopped: ") + text.GetString());
    }
    return 0;
  }
  // The scheme name is set only here, so every failed path above leaves the previous scheme in
  // place.
  g_SchemeName = scheme;
  return 1;
}

CString SchemeDatabasePath() { return g_ProjectFolder + "\\data\\" + g_SchemeName + ".mdb"; }

CString ResultFilePath(const char* name) {
  // A null `name` gives "<project>\data\.<scheme>".
  return g_ProjectFolder + "\\data\\" + (name ? name : "") + "." + g_SchemeName;
}

CString TechParamsFilePath() { return g_ProjectFolder + "\\data\\jishucanshu.dat"; }
