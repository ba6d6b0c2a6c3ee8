// What the files of the RSC image builder share besides their public interface.
#pragma once
#include <cstdint>

// The bytes a text takes in the string area: its length plus 1, or `field` when that is longer.
int64_t rsc_text_field(const char *text, int field);

struct RSC_IMAGE;
// Places every entry of the document in the image (records in host order) and appends the CRC
// string of VorozivoRerira when the document embeds it; 0 when a section overflowed.
int rsc_image_put_entries(RSC_IMAGE *image);
