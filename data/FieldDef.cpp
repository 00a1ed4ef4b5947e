/*
 * Sorts field types into character and numeric groups; dates, booleans and binary fall in neither.
 */
#include "FieldDef.h"

bool isStringType(FieldType type)
{
    return type == FieldType::String || type == FieldType::FixedString || type == FieldType::Text;
}

bool isNumericType(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Decimal:
        return true;
    default:
        return false;
    }
}
