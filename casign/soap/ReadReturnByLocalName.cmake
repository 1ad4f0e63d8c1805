# Run after soapcpp2 on the generated CaSoapC.cpp (-DFILE=...): every response reads its "return"
# child by the local name, whatever namespace prefix the service gives it ("<return>",
# "<ns1:return>", "<ns2:return xmlns:ns2=...>"). The runtime matches a tag pattern that starts
# with a colon against the local name only; writing keeps the unqualified "return".
file(READ "${FILE}" text)
string(FIND "${text}" "soap_in_string(soap, \"return\"," first)
if(first EQUAL -1)
    message(FATAL_ERROR "${FILE}: no \"return\" child reader found to widen")
endif()
string(REPLACE "soap_in_string(soap, \"return\"," "soap_in_string(soap, \":return\"," text "${text}")
file(WRITE "${FILE}" "${text}")
