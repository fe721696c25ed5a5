#include "plugins/youdao/youdao_error_codes.h"

#include <map>

namespace zudu::plugin::web {

std::string YoudaoErrorText(const std::string& code) {
    static const std::map<std::string, std::string> meanings = {
        {"101", "缺少必填的参数"},
        {"102", "不支持的语言类型"},
        {"103", "翻译文本过长"},
        {"104", "不支持的API类型"},
        {"105", "不支持的签名类型"},
        {"106", "不支持的响应类型"},
        {"107", "不支持的传输加密类型"},
        {"108", "应用ID无效"},
        {"109", "batchLog格式不正确"},
        {"110", "无相关服务的有效应用"},
        {"111", "开发者账号无效"},
        {"112", "请求服务无效"},
        {"113", "翻译文本不能为空"},
        {"116", "strict字段取值无效"},
        {"201", "解密失败"},
        {"202", "签名检验失败"},
        {"203", "访问IP地址不在可访问IP列表"},
        {"205", "请求的接口与应用的平台类型不一致"},
        {"206", "时间戳无效，签名检验失败"},
        {"207", "重放请求"},
        {"301", "辞典查询失败"},
        {"302", "翻译查询失败"},
        {"303", "服务端的其它异常"},
        {"304", "会话闲置太久超时"},
        {"401", "账户已经欠费"},
        {"402", "离线SDK不可用"},
        {"411", "访问频率受限，请稍后访问"},
        {"412", "长请求过于频繁，请稍后访问"},
        {"500", "服务端异常"},
    };
    const std::string number = "错误码 " + (code.empty() ? std::string("?") : code);
    const auto found = meanings.find(code);
    return found == meanings.end() ? number : found->second + " (" + number + ")";
}

}  // namespace zudu::plugin::web
