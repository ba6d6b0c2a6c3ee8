// Assembler source template: the printed template of -TA, and the empty generator slot that
// keeps a save from writing an assembler source.
#include <gtest/gtest.h>

#include "output/asm_tpl.h"
#include "output/driver.h"
#include "outputs_tools.h"
#include "printed_template.h"

using namespace outtest;

TEST(AsmTemplate, PrintsTheHelpHeaderAndTheBuiltInText) {
  Scratch scratch("asm");
  int printed = 0;
  std::string text = printed_template(scratch.path("printed.tpl"), tpl_print_asm, &printed);
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(text.rfind(";\n; Template file for Assembler-sourcecode-output\n; \n", 0), 0u) << text.substr(0, 120);
  EXPECT_NE(text.find("\n; \n\n%BEGIN%\n;\n; GEM resource assembler output of %n\n"), std::string::npos);
  std::string body = asm_source_template;
  EXPECT_EQ(text.substr(text.size() - body.size()), body);
  EXPECT_NE(body.find("\n\n\t.data\n\n%d\n\nrs_nstrings  equ %s ; total number of strings\n"), std::string::npos);
  std::string end = "\n_rsc_format  equ 2 ; RSC_FORM_SOURCE2\n\nrs_name: dc.b \"%N\",0\n";
  EXPECT_EQ(body.substr(body.size() - end.size()), end);
}

TEST(AsmTemplate, NoGeneratorStandsInItsSlot) { EXPECT_EQ(out_drivers.asm_source, nullptr); }
