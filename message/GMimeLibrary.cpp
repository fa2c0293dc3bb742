/*
 * Sets GMime up once per process and builds, inside the same one-time step, the single parser
 * options object that ParserOptions hands out, so no caller on any thread gets the options before
 * they are configured.
 */
#include "message/GMimeLibrary.h"

#include <mutex>

namespace message {
namespace {
std::once_flag initOnce;
GMimeParserOptions* options = nullptr;
}  // namespace

void EnsureGMime()
{
    std::call_once(initOnce, [] {
        g_mime_init();
        options = g_mime_parser_options_new();
        // Undeclared 8-bit text is tried as UTF-8 first, then as code page 932.
        static const char* charsets[] = {"UTF-8", "CP932", nullptr};
        g_mime_parser_options_set_fallback_charsets(options, charsets);
        g_mime_parser_options_set_address_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_allow_addresses_without_domain(options, TRUE);
    });
}

GMimeParserOptions* ParserOptions()
{
    EnsureGMime();
    return options;
}

}  // namespace message
