#include "server/jiekou_gonfig.h"

namespace zudu {

TJiekouGonfig::TJiekouGonfig() : Url("http://127.0.0.1/dbinterface.php") {}

TJiekouGonfig JiekouGonfig;

}  // namespace zudu
