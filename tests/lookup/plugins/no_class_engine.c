/* A library that is no engine plug-in: it exports no TransClass. It includes the interface
 * header so that the header is built as C as well. */
#include "plugins/zudu_engine_abi.h"

__attribute__((visibility("default"))) size_t NotAnEngine(void) {
    return sizeof(ZuduEngineClass);
}
