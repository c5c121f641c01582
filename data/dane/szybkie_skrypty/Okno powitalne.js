
if (document.cookie.indexOf("powitany=1") < 0 || window.name == "") {
    alert("Witaj na mojej stronie!");
    document.cookie = "powitany=1";
}
// 
