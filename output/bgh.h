// BubbleGEM help file: the balloon-help texts of a resource (its BubbleGEM sets, the help texts
// of tree objects and of alerts and free strings), numbered so a program finds each text.
#pragma once

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// The generator of the BubbleGEM slot: writes the help file to path (text mode, no template).
// 1 on success, 0 when the file cannot be created or a write fails.
int bgh_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image);
