// The state of the result files that SAVEFILE compares before it writes:
// what counts as a change by another program and how it is named.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ResultFilesState.h"
#include "corvane/engine/results_support.h"

namespace {

using results_test::ResultProject;
using results_test::WriteText;

// Each change made after the state was taken (HdmResultData and ZdkData
// there, RXDPMZTT not), and the text that names it; "" for none.
TEST(ResultFilesStateTest, EveryChangeOfAResultFileIsNamedAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(ResultProject&)> change;
    const char* named;
  };
  const Case cases[] = {
      {"nothing", [](ResultProject&) {}, ""},
      {"rewritten with the same bytes", [](ResultProject& p) { WriteText(p.File("HdmResultData"), "3\n1 2\n"); }, ""},
      {"rewritten", [](ResultProject& p) { WriteText(p.File("HdmResultData"), "3\n1 3\n"); },
       "结果文件HdmResultData.S1在本程序设计或读入横断面之后已被其他程序改写"},
      {"removed", [](ResultProject& p) { std::filesystem::remove(p.File("ZdkData")); },
       "结果文件ZdkData.S1在本程序设计或读入横断面之后已被其他程序删除"},
      {"made", [](ResultProject& p) { WriteText(p.File("RXDPMZTT"), "0 1\n"); },
       "结果文件RXDPMZTT.S1在本程序设计或读入横断面之后已被其他程序写入"},
      {"another scheme current", [](ResultProject&) { g_SchemeName = "S2"; },
       "当前方案的结果文件ylex.S2不是本程序设计或读入的横断面设计的文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResultProject project;
    WriteText(project.File("HdmResultData"), "3\n1 2\n");
    WriteText(project.File("ZdkData"), "1\n");
    ResultFilesState state;
    EXPECT_EQ(state.ChangedFile(), "");  // nothing taken, nothing compared
    state.Take();
    c.change(project);
    EXPECT_EQ(std::string(state.ChangedFile().GetString()), c.named);
    state.Forget();
    EXPECT_EQ(state.ChangedFile(), "");
  }
}

}  // namespace
