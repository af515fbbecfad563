// The formula language of skin and model files: arithmetic, comparisons,
// logic, calls of built-in functions, variables and named parameters.
// The lexer and parser are generated for the ANTLR 3 C runtime by
// scripts/generate-formula.sh; the token numbers are pinned by FormulaVocab.tokens.
grammar Formula;

options
{
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
    tokenVocab = FormulaVocab;
}

tokens
{
    PARAM;
    NEGATE;
}

// ---- parser ---------------------------------------------------------------

formula
    : logicalExpression EOF!
    ;

logicalExpression
    : booleanAndExpression (OR^ booleanAndExpression)*
    ;

booleanAndExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
    ;

relationalExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | value
    ;

value
    : INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | STRING
    | function
    | parameter
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

function
    : IDENT^ '('! (logicalExpression (','! logicalExpression)*)? ')'!
    ;

// ---- lexer ----------------------------------------------------------------

OR        : '||' | 'or' ;
AND       : '&&' | 'and' ;
EQUALS    : '==' | '=' ;
NOTEQUALS : '!=' | '<>' ;
LTH       : '<' ;
LTEQ      : '<=' ;
GT        : '>' ;
GTEQ      : '>=' ;
PLUS      : '+' ;
MINUS     : '-' ;
MULT      : '*' ;
DIV       : '/' ;
MOD       : '%' ;
POW       : '^' ;
NOT       : '!' | 'not' ;

STRING
    : '\'' (EscapeSequence | ~('\u0000'..'\u001f' | '\\' | '\''))* '\''
    ;

INTEGER   : ('0'..'9')+ ;
FLOAT     : ('0'..'9')* '.' ('0'..'9')+ ;
DATETIME  : '#' (~'#')* '#' ;
BOOLEAN   : 'true' | 'false' ;

IDENT
    : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9' | '.')*
    ;

fragment EscapeSequence
    : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'a'..'f' | 'A'..'F'
    ;

WS
    : (' ' | '\t' | '\n' | '\r' | '\f') { $channel = HIDDEN; }
    ;
