// The site's pages seen in the built-in browser: sign-up, competition registration and
// standings, the download pages and the files of the content base.
#include "game_server.h"

#include "content/content_kinds.h"
#include "content/download_link.h"
#include "wire.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quenlor::server {
namespace {

// Replaces < > & and " with entities and copies every other character, the single quote included,
// as it is.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The kind of content a download page lists; none for other pages.
std::optional<content::ContentKind> KindOfPage(const std::string& opt) {
    // Compares opt with each kind's downloadPage written in decimal, and the first match wins.
    // "03" therefore never matches page 3.
    for (const content::ContentKindInfo& info : content::kContentKinds) {
        if (opt == std::to_string(info.downloadPage)) {
            return info.kind;
        }
    }
    return std::nullopt;
}

std::string TitleOf(content::ContentKind kind) {
    switch (kind) {
    case content::ContentKind::Player:
        return "Players to download";
    case content::ContentKind::Scenery:
        return "Sceneries to download";
    case content::ContentKind::Language:
        return "Language files to download";
    case content::ContentKind::Texture:
        return "Textures to download";
    }
    // Reached only for a kind value outside the four named ones.
    return {};
}

// The title is escaped here, but the body is inserted as given, so callers escape their own parts.
// The Home link's opt=10 is not handled by SitePage and falls through to its default page.
Reply Page(const std::string& title, const std::string& body) {
    return Reply::Html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
                       "</title></head><body><h1>" + Escape(title) + "</h1>" + body +
                       "<p><a href=\"/red/index.php?opt=10\">Home</a></p></body></html>");
}

} // namespace

// Dispatches on opt, checking download pages before 14, 18 and 20. A missing or unknown opt gives
// the home page.
Reply GameServer::SitePage(const Request& request) {
    const std::string& opt = request.Param("opt");
    if (opt == "9") {
        return Page("Sign up",
                    "<form method=\"post\" action=\"/red/community/sign/add.php\">"
                    "<p>Nickname (3 to 20 letters, digits, spaces, _ . -): <input name=\"usr\"></p>"
                    "<p>Password (4 to 64 characters, none of &amp; # % ; ] * ? = + or spaces): "
                    "<input type=\"password\" name=\"passw\"></p>"
                    "<p><input type=\"submit\" value=\"Sign up\"></p></form>");
    }
    if (KindOfPage(opt)) {
        return DownloadList(opt);
    }
    if (opt == "14") {
        return Page("Forgot your password?", "<p>Ask the administrator of this server to set a new one.</p>");
    }
    if (opt == "18") {
        // comp is only shown and echoed back here. Whether the competition exists is checked on
        // submit, in RegisterForCompetition.
        const std::string& comp = request.Param("comp");
        return Page("Register for " + comp,
                    "<form method=\"post\" action=\"/red/community/competitions/submit.php\">"
                    "<input type=\"hidden\" name=\"comp\" value=\"" +
                        Escape(comp) + "\"><p>Nickname: <input name=\"lg\" value=\"" +
                        Escape(request.Param("lg")) +
                        "\"></p><p>Password: <input type=\"password\" name=\"pw\"></p>"
                        "<p><input type=\"submit\" value=\"Register\"></p></form>");
    }
    if (opt == "20") {
        std::string body;
        for (const Competition& c : storage_.Competitions()) {
            body += "<h2>" + Escape(c.name) + " (" + Escape(c.rule) + ", " + std::to_string(c.minSeats) +
                    " to " + std::to_string(c.maxSeats) +
                    " players)</h2><table><tr><th>Player</th><th>Won</th>"
                    "<th>Played</th></tr>";
            for (const Standing& s : storage_.Standings(c.name)) {
                body += "<tr><td>" + Escape(s.nickname) + "</td><td>" + std::to_string(s.won) + "</td><td>" +
                        std::to_string(s.played) + "</td></tr>";
            }
            // The name is percent-encoded for the query and then escaped for the attribute. The
            // &amp; before comp is the escaped query separator.
            body += "</table><p><a href=\"/red/index.php?opt=18&amp;comp=" + Escape(PercentEncode(c.name)) +
                    "\">Register</a></p>";
        }
        return Page("Competitions and standings", body);
    }
    return Page(
        "Quenlor Series",
        "<ul><li><a href=\"/red/index.php?opt=9\">Sign up</a></li>"
        "<li><a href=\"/red/index.php?opt=20\">Competitions and standings</a></li>"
        "<li><a href=\"/red/index.php?opt=3\">Players</a>, <a href=\"/red/index.php?opt=1\">sceneries</a>, "
        "<a href=\"/red/index.php?opt=2\">textures</a> and <a href=\"/red/index.php?opt=4\">languages</a> "
        "to download</li></ul>");
}

Reply GameServer::SignUp(const Request& request) {
    const std::string& nickname = request.Param("usr");
    const std::string& password = request.Param("passw");
    // Each of the four results gets its own reply. Only Created redirects; the others redraw the
    // page with a message.
    switch (accounts_.SignUp(nickname, password)) {
    case SignUpResult::Created:
        // The client reads the new account from this address.
        return Reply::SeeOther("/red/community/sign/add_2.php?usr=" + PercentEncode(nickname) +
                               "&passw=" + PercentEncode(password));
    case SignUpResult::BadNickname:
        return Page("Sign up", "<p>A nickname has 3 to 20 letters, digits, spaces, _ . or -.</p>");
    case SignUpResult::BadPassword:
        return Page("Sign up",
                    "<p>A password has 4 to 64 characters, none of &amp; # % ; ] * ? = + or spaces.</p>");
    case SignUpResult::Taken:
        return Page("Sign up", "<p>This nickname is taken.</p>");
    }
    // Reached only for a value outside the four cases above.
    return Page("Sign up", "");
}

Reply GameServer::SignedUp(const Request& request) {
    // Only echoes the usr parameter and does not look up the account.
    return Page("Welcome", "<p>The account " + Escape(request.Param("usr")) + " has been created.</p>");
}

Reply GameServer::RegisterForCompetition(const Request& request) {
    // Builds a request with the wsurnom and wpassword parameters that Authenticate reads. The
    // form's lg and pw fields thus go through the same sign-in check.
    Request signIn;
    signIn.params["wsurnom"] = request.Param("lg");
    signIn.params["wpassword"] = request.Param("pw");
    const std::optional<std::string> nickname = Authenticate(signIn);
    if (!nickname) {
        return Page("Registration", "<p>Nickname or password not accepted.</p>");
    }
    const std::optional<Competition> competition = FindCompetition(request.Param("comp"));
    if (!competition) {
        return Page("Registration", "<p>No such competition.</p>");
    }
    // Registers under the name FindCompetition returned, not the raw parameter.
    storage_.Register(competition->name, *nickname);
    return Page("Registration",
                "<p>" + Escape(*nickname) + " is registered for " + Escape(competition->name) + ".</p>");
}

Reply GameServer::Content(const std::string& path) {
    // Rejects an unset content folder, an empty path, any "..", a leading '/' and any backslash,
    // so the path stays a relative one below the folder.
    if (config_.contentFolder.empty() || path.empty() || path.find("..") != std::string::npos ||
        path.front() == '/' || path.find('\\') != std::string::npos) {
        return Reply::NotFound();
    }
    const std::filesystem::path file = config_.contentFolder / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > 64u * 1024 * 1024) {
        return Reply::NotFound();
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    Reply reply = Reply::Text(data.str());
    const std::string ext = file.extension().string();
    // The extension match is case-sensitive, so ".JPG" is sent as application/octet-stream.
    reply.contentType = ext == ".jpg"   ? "image/jpeg"
                        : ext == ".zip" ? "application/zip"
                                        : "application/octet-stream";
    return reply;
}

Reply GameServer::DownloadList(const std::string& opt) {
    // opt must name a download page, since the optional is dereferenced unchecked. SitePage checks
    // this before calling.
    const content::ContentKindInfo& info = content::InfoOf(*KindOfPage(opt));
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::error_code ec;
    if (!config_.contentFolder.empty()) {
        const std::filesystem::path folder = config_.contentFolder / std::string(info.baseFolder);
        // An error stops the listing without a message, so a missing folder yields "Nothing to
        // download yet".
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // The link separates kind, name and size with '!'.
            if (it->is_regular_file(ec) && content::IsSafeFileName(name) &&
                name.find('!') == std::string::npos) {
                files.emplace_back(name, it->file_size(ec));
            }
        }
    }
    // Sorts by file name, and sizes only break ties.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        return Page(TitleOf(info.kind), "<p>Nothing to download yet.</p>");
    }
    std::string body = "<ul>";
    for (const auto& [name, size] : files) {
        // The client takes a link for a download by its host, "download.php" and "download/".
        const std::string link = config_.publicUrl + "red/download/download.php?nm=" +
                                 std::to_string(static_cast<int>(info.kind)) + "!" + PercentEncode(name) +
                                 "!" + std::to_string(size);
        body += "<li><a href=\"" + Escape(link) + "\">" + Escape(name) + "</a> (" + std::to_string(size) +
                " bytes)</li>";
    }
    return Page(TitleOf(info.kind), body + "</ul>");
}

Reply GameServer::Download(const Request& request) {
    // The program stops here and fetches the file from the content base itself; a plain browser
    // follows the link instead.
    const content::DownloadLink link = content::ReadLinkValue(request.Param("nm"));
    // Only the kind and file name of the link are used, and its size is not checked.
    if (!link.kind || !content::IsSafeFileName(link.fileName) || config_.contentFolder.empty()) {
        return Reply::NotFound();
    }
    const std::string folder(content::InfoOf(*link.kind).baseFolder);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(config_.contentFolder / folder / link.fileName, ec)) {
        return Reply::NotFound();
    }
    // The file is reached through the content base, which Content serves under files/.
    const std::string file = config_.publicUrl + "files/" + folder + PercentEncode(link.fileName);
    return Page("Download", "<p><a href=\"" + Escape(file) + "\">" + Escape(link.fileName) + "</a></p>");
}

} // namespace quenlor::server
