#pragma once
#include <functional>
#include <string>

namespace eng {

/// Hands addresses to the system's own programs: web pages to the browser, "mailto:" addresses to the mail
/// program. Never fails: where the system has no program for an address, one line is logged.
class ExternalApps {
public:
    /// Opens an address; returns false when nothing on the system handles it.
    using Opener = std::function<bool(const std::string& url)>;

    /// Opens an address (scheme "https:", "mailto:", "market:", ...) with the system's handler.
    static void OpenUrl(const std::string& url);
    /// Opens a new mail to one recipient with a subject and a body in the mail program.
    static void ComposeMail(const std::string& to, const std::string& subject, const std::string& body = "");
    /// The "mailto:" address of a mail, its parts percent-encoded as UTF-8.
    static std::string MailtoUrl(const std::string& to, const std::string& subject,
                                 const std::string& body = "");
    /// Whether text is an address with a scheme and without white space or control characters.
    static bool IsOpenableUrl(const std::string& url);
    /// Replaces the system's handler (tests); nullptr puts it back.
    static void SetOpener(Opener opener);
};

}  // namespace eng
