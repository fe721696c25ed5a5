#include "tests/server/support/platform_fakes.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace zudu::testing {
namespace {

std::string ColumnType(sqlite3_stmt* statement, int column, std::string& size) {
    const char* declared = sqlite3_column_decltype(statement, column);
    const std::string type = declared ? declared : "";
    if (type.starts_with("INT"))
        return "int";
    if (type.starts_with("REAL"))
        return "float";
    if (type.starts_with("VARCHAR")) {
        size = std::to_string(3 * std::stoi(type.substr(type.find('(') + 1)));
        return "varchar";
    }
    if (!declared && sqlite3_column_type(statement, column) == SQLITE_INTEGER)
        return "int";
    size = "765";
    return "string";
}

// The result's column descriptions, before its rows.
void Describe(pugi::xml_node rst, sqlite3_stmt* statement) {
    pugi::xml_node fields = rst.prepend_child("meta").append_child("fields");
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        std::string size;
        pugi::xml_node field = fields.append_child("field");
        field.append_child("name").text() = sqlite3_column_name(statement, c);
        field.append_child("type").text() = ColumnType(statement, c, size).c_str();
        if (!size.empty())
            field.append_child("size").text() = size.c_str();
    }
}

}  // namespace

PlatformFakes::PlatformFakes(const std::filesystem::path& databaseFile) {
    if (sqlite3_open(databaseFile.c_str(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open the fake's database");
    Exec(
        "CREATE TABLE IF NOT EXISTS FileTable (id INTEGER PRIMARY KEY, SrcName VARCHAR(100), "
        "TarName VARCHAR(100), SrcLanguage VARCHAR(10), TarLanguage VARCHAR(10), "
        "Calling VARCHAR(50), Purpose VARCHAR(50), SubmitTime VARCHAR(20), Summary TEXT)");
    server_.Server().Post(
        "/dbinterface.php", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string document = request.get_param_value("cmd");
            std::lock_guard lock(mutex_);
            documents_.push_back(document);
            response.status = interfaceStatus_;
            const std::string body = interfaceReply_ ? *interfaceReply_ : Answer(document);
            response.set_content(body, "text/xml; charset=utf-8");
        });
    server_.Server().Post("/search/qelvor_ftr.php", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
        std::lock_guard lock(mutex_);
        response.status = searchStatus_;
        const std::string body = searchReply_ ? *searchReply_
                                              : Search(request.get_param_value("query"),
                                                       std::stoi(request.get_param_value("page")));
        response.set_content(body, "text/javascript; charset=utf-8");
    });
    server_.Start();
}

PlatformFakes::~PlatformFakes() {
    server_.Stop();
    sqlite3_close(db_);
}

void PlatformFakes::Exec(const std::string& sql) {
    char* error = nullptr;
    std::lock_guard lock(mutex_);
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

int PlatformFakes::AddJob(const std::string& srcName, const std::string& tarName,
                          const std::string& calling, const std::string& purpose,
                          const std::string& submitTime, const std::string& summary,
                          const std::string& srcLanguage, const std::string& tarLanguage) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO FileTable (SrcName, TarName, SrcLanguage, TarLanguage, "
                       "Calling, Purpose, SubmitTime, Summary) VALUES (?,?,?,?,?,?,?,?)",
                       -1, &statement, nullptr);
    int column = 1;
    for (const std::string* value : {&srcName, &tarName, &srcLanguage, &tarLanguage, &calling,
                                     &purpose, &submitTime, &summary})
        sqlite3_bind_text(statement, column++, value->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

void PlatformFakes::SetInterfaceReply(std::optional<std::string> body, int status) {
    std::lock_guard lock(mutex_);
    interfaceReply_ = std::move(body);
    interfaceStatus_ = status;
}

void PlatformFakes::SetSearchReply(std::optional<std::string> body, int status) {
    std::lock_guard lock(mutex_);
    searchReply_ = std::move(body);
    searchStatus_ = status;
}

std::vector<std::string> PlatformFakes::ReceivedStatements() const {
    std::lock_guard lock(mutex_);
    return statements_;
}

std::vector<std::string> PlatformFakes::ReceivedDocuments() const {
    std::lock_guard lock(mutex_);
    return documents_;
}

std::string PlatformFakes::Answer(const std::string& document) {
    pugi::xml_document request;
    pugi::xml_document reply;
    pugi::xml_node rsts = reply.append_child("rsts");
    pugi::xml_node err = rsts.append_child("err");
    if (!request.load_string(document.c_str())) {
        err.text() = "bad request document";
        std::ostringstream out;
        reply.save(out);
        return out.str();
    }
    for (const pugi::xml_node sql : request.child("cmd").child("sqls").children("sql")) {
        std::string text;  // a statement may come in several CDATA sections
        for (const pugi::xml_node piece : sql.children())
            text += piece.value();
        statements_.push_back(text);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            err.text() = sqlite3_errmsg(db_);
            break;
        }
        pugi::xml_node rst = rsts.append_child("rst");
        const int columns = sqlite3_column_count(statement);
        if (columns == 0) {
            sqlite3_step(statement);
            rst.text() = sqlite3_changes(db_);
            sqlite3_finalize(statement);
            continue;
        }
        pugi::xml_node rows = rst.append_child("rows");
        bool described = false;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (!described) {
                Describe(rst, statement);
                described = true;
            }
            pugi::xml_node row = rows.append_child("row");
            for (int c = 0; c < columns; ++c) {
                const unsigned char* value = sqlite3_column_text(statement, c);
                row.append_child(sqlite3_column_name(statement, c)).text() =
                    value ? reinterpret_cast<const char*>(value) : "";
            }
        }
        if (!described) {
            // No row to take the types from: the declared ones.
            Describe(rst, statement);
        }
        sqlite3_finalize(statement);
    }
    std::ostringstream out;
    reply.save(out);
    return out.str();
}

std::string PlatformFakes::Search(const std::string& query, int page) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT id, Summary, count(*) OVER () FROM FileTable WHERE "
                       "instr(SrcName, ?1) OR instr(TarName, ?1) OR instr(Summary, ?1) "
                       "ORDER BY id LIMIT 10 OFFSET ?2",
                       -1, &statement, nullptr);
    const size_t first = query.find_first_not_of(' ');
    const std::string word = first == std::string::npos
                                 ? ""
                                 : query.substr(first, query.find_last_not_of(' ') - first + 1);
    sqlite3_bind_text(statement, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, (page - 1) * 10);
    nlohmann::json items = nlohmann::json::array();
    long long total = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* summary = sqlite3_column_text(statement, 1);
        items.push_back(
            {{"url", HitPrefix() + std::to_string(sqlite3_column_int(statement, 0)) + "/Src/doc"},
             {"summary", summary ? reinterpret_cast<const char*>(summary) : ""}});
        total = sqlite3_column_int64(statement, 2);
    }
    sqlite3_finalize(statement);
    return nlohmann::json{{"RESULT", true}, {"total", total}, {"items", items}}.dump();
}

}  // namespace zudu::testing
