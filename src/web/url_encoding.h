// How text goes into a request address: the whole-address encoding and the per-value encodings
// the request builders use, which give the same address for ordinary values.
#pragma once

#include <string>
#include <string_view>

namespace quenlor::web {

// The whole-address encoding. The path and the document name escape control bytes, bytes from
// 128 up and * # % < > + space [ ]; the query escapes bytes up to the space, bytes from 128 up
// and * # % < > [ ], and leaves '&', '=', '?' and '+' as they are. Escapes are '%' and two
// upper-case hexadecimal digits.
std::string EncodeUrl(std::string_view url);
std::string EncodePath(std::string_view path);
std::string EncodeQuery(std::string_view query);

// One query value: as the query encoding, and in addition '&', '=' and '+', so that a password
// or a chat line holding them reaches the server as typed instead of splitting the query.
std::string EncodeQueryValue(std::string_view value);

// One path segment made of a value (a nickname naming a photo): as the path encoding, and in
// addition '/', '\\' and '?', so the value never leaves its folder or starts a query.
std::string EncodePathSegment(std::string_view value);

} // namespace quenlor::web
