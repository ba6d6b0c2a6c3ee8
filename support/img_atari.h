// Atari screen pictures: the probes of DEGAS, NEOchrome, ColorStar, raw screens, Imagic and
// STAD files, their decoders, and the plane-row decoder that DEGAS and IFF ILBM share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/img.h"

// Bytes of one Atari ST screen (32000 for every resolution).
constexpr uint32_t IMG_ST_SCREEN_BYTES = 32000;

// Probes of the detection chain: 1 when the file is accepted; they only fill the descriptor.
int img_read_degas(IMGDESC *desc, const uint8_t *data, size_t len);
int img_read_neo(IMGDESC *desc, const uint8_t *data, size_t len);
int img_read_colorstar(IMGDESC *desc, const uint8_t *data, size_t len);
int img_read_atari_screen(IMGDESC *desc, const uint8_t *data, size_t len);
int img_read_imagic(IMGDESC *desc, const uint8_t *data, size_t len);
int img_read_stad(IMGDESC *desc, const uint8_t *data, size_t len);

// Decodes height lines of planes plane rows (1 to 4 planes) from src, the desc->data_size
// bytes at the data offset, into the interleaved picture dst of desc->image_size bytes;
// PackBits (ByteRun1) rows when the variant is non-zero. Data that end early leave the rest
// of dst as it was. 0 for an unsupported picture or a layout that does not fit dst.
int img_unpack_interleaved(uint8_t *dst, const uint8_t *src, const IMGDESC *desc);
// Decodes the len bytes of Imagic data into the 32000-byte screen dst; reads nothing past
// len and always ends (result 1).
int img_unpack_imagic(uint8_t *dst, const uint8_t *src, size_t len);
// Decodes STAD data (src at offset 4, desc->data_size bytes starting with the id, pack and
// special bytes) into the 32000-byte screen dst, column by column when the variant is 1.
// 0 when the codes run past the screen or something but the end code follows a full screen.
int img_unpack_stad(uint8_t *dst, const uint8_t *src, const IMGDESC *desc);
