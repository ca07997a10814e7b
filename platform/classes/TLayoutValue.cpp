#include "platform/classes/TLayoutValue.h"

const char* TLayoutValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Integer:
            return "inteiro";
        case Kind::String:
            return "texto";
        case Kind::Identifier:
            return "identificador";
        case Kind::Set:
            return "conjunto";
        case Kind::List:
            return "lista";
    }
    return "?";
}
