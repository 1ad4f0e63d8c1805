// Symbol visibility for the shared libraries. Libraries build with hidden visibility;
// a module marks its API with its own macro defined from these.
#pragma once

#define QUENTA_DECL_EXPORT __attribute__((visibility("default")))
#define QUENTA_DECL_IMPORT __attribute__((visibility("default")))

// Exported plain functions and factories have C linkage and the given names.
#define QUENTA_C_EXPORT extern "C" QUENTA_DECL_EXPORT

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "stored records are little-endian and are read in place");
