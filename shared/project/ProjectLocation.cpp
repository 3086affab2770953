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
  while (c != EOF && !IsBlank(c)) {
    word += static_cast<char>(c);
    c = std::fgetc(file);
  }
  return CString(word);
}

}  // namespace

bool WorkingFolderAllowsProject(const CString& projectFolder) {
  char* here = getcwd(nullptr, 0);
  if (!here) return true;  // no folder to compare with
  const std::string working = here;
  std::free(here);
  struct stat st;
  const bool isProject =
      stat(platform::resolvePath(working + "/project").c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      stat(platform::resolvePath(working + "/data").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!isProject || platform::samePath(working, projectFolder.GetString())) return true;
  CString text;
  text.Format("当前文件夹%s是另一个项目，不是workdir指定的项目%s：命令停止，没有写任何文件。"
              "请在%s中运行，或让workdir指定当前文件夹。",
              working.c_str(), projectFolder.GetString(), projectFolder.GetString());
  AfxMessageBox(text);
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

int ReadProjectAndScheme() {
  CString workdir;
  workdir.Format("%s\\workdir", InstallFolder().GetString());
  CString folder;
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

  CString scheme;
  if (!ReadWordOfFile(g_ProjectFolder + "\\project", scheme) || scheme.IsEmpty()) {
    AfxMessageBox("您还没有指定设计方案名称!");
    return 0;
  }
  g_SchemeName = scheme;
  return 1;
}

CString SchemeDatabasePath() { return g_ProjectFolder + "\\data\\" + g_SchemeName + ".mdb"; }

CString ResultFilePath(const char* name) {
  return g_ProjectFolder + "\\data\\" + (name ? name : "") + "." + g_SchemeName;
}

CString TechParamsFilePath() { return g_ProjectFolder + "\\data\\jishucanshu.dat"; }
