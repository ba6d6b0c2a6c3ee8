// The built-in templates the converter prints for -T, grouped in families.
#pragma once

// The family (CONV_TPL_C ...) of a -T letter, or -1 when no template has that letter.
int conv_template_family(int letter);
// Prints the template of the first family with a selection (conv_options) to the -o path or
// the standard output; the exit status.
int conv_print_templates(void);
